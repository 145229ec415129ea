#!/usr/bin/env python3
"""Independent reference model of the Lattisim core physics.

Recomputes the neutron generation step, the thermal model and the driver
loop in plain Python and writes the results into golden_data.inc, a C++
include the unit tests compare the real implementation against.

Python floats are IEEE doubles, so every expression below is written in the
same operand order as the model defines it; the C++ code must then produce
the very same bits.

Regenerate from the repository root with:

    python3 tests/golden/reference_model.py
"""

import math
import os
import sys

# --- materials and outcomes -------------------------------------------------

EMPTY, URANIUM, MODERATOR, ABSORBER, SOURCE, DETECTOR, STEAM = range(7)
PASS, FISSION, ABSORB, SLOWDOWN = range(4)
MODERATOR_FAMILY = (MODERATOR, STEAM)

# Neighbour directions in their fixed order, and the direction opposite each.
LEFT, RIGHT, UP, DOWN = range(4)
OPPOSITE = (RIGHT, LEFT, DOWN, UP)

MOVING_THRESHOLD = 50.0
COOLANT_TEMPERATURE = 20.0
MELTING_LIMIT = 3000.0
STEP_LENGTH = 0.2  # seconds per generation with the 200 ms pacing interval


# --- random generator -------------------------------------------------------

class Random:
    """32-bit linear congruential generator shared by the whole program."""

    def __init__(self, seed):
        self.seed = seed & 0xFFFFFFFF

    def _next(self):
        self.seed = (self.seed * 134775813 + 1) & 0xFFFFFFFF
        return self.seed

    def below(self, n):
        """Uniform integer in [0, n): high 32 bits of seed * n."""
        return (self._next() * n) >> 32

    def real(self):
        """Uniform real in [0, 1)."""
        return self._next() / 4294967296.0


# --- parameters -------------------------------------------------------------

class Parameters:
    """Default physics parameter set (natural uranium, light water)."""

    def __init__(self):
        self.fast_prob = [
            [9993, 0, 5, 2],        # empty
            [9460, 10, 500, 30],    # uranium, natural
            [5400, 0, 100, 4500],   # moderator, light water
            [8000, 0, 1500, 500],   # absorber (fully inserted rod)
            [9980, 0, 10, 10],      # source
            [9980, 0, 10, 10],      # detector
            [9980, 0, 10, 10],      # steam
        ]
        self.slow_prob = [
            [9990, 0, 10, 0],
            [8295, 1205, 500, 0],
            [9000, 0, 1000, 0],
            [1000, 0, 9000, 0],
            [9950, 0, 50, 0],
            [9900, 0, 100, 0],
            [9995, 0, 5, 0],
        ]
        self.rod_fast_prob = list(self.fast_prob[ABSORBER])
        self.rod_slow_prob = list(self.slow_prob[ABSORBER])
        self.heat_transfer = [
            [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5],
            [0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1],
            [0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0],
            [0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1],
            [0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1],
            [0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1],
            [0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.8],
        ]
        self.heat_capacity = [0.001, 0.7, 1.0, 0.5, 0.3, 0.3, 0.3]
        self.fission_neutrons = 2.5
        self.fission_heat = 2.0
        self.boiling_point = 300.0
        self.boiling_heat = 1000.0
        self.cooling_factor = 0.2
        self.source_neutrons = 500.0
        self.heat_scale = 0.001
        self.rod_position = 0

    def set_rod_position(self, position):
        """Blend the absorber rows between the empty rows (p = 0) and the
        fully inserted rod (p = 100); slow table first, columns in the order
        absorb, fission, slow-down, pass."""
        self.rod_position = position
        for table, rod in ((self.slow_prob, self.rod_slow_prob),
                           (self.fast_prob, self.rod_fast_prob)):
            for k in (ABSORB, FISSION, SLOWDOWN, PASS):
                empty = table[EMPTY][k]
                difference = rod[k] - empty  # signed integer difference
                table[ABSORBER][k] = round(empty + (difference / 100.0) * position) & 0xFFFF


# --- cells ------------------------------------------------------------------

class Cell:
    __slots__ = ("kind", "fast", "slow", "energy", "temperature", "steam")

    def __init__(self):
        self.kind = EMPTY
        self.fast = 0.0
        self.slow = 0.0
        self.energy = 0.0
        self.temperature = 0.0
        self.steam = 0.0

    def copy_from(self, other):
        self.kind = other.kind
        self.fast = other.fast
        self.slow = other.slow
        self.energy = other.energy
        self.temperature = other.temperature
        self.steam = other.steam


# --- the lattice ------------------------------------------------------------

class Lattice:
    """The core lattice: current state, next-generation buffer, statistics."""

    def __init__(self, width=540, height=365, pitch=20):
        self.params = Parameters()
        self.col_count = width // pitch + 1
        self.row_count = height // pitch + 1
        self.core = [[Cell() for _ in range(self.col_count)]
                     for _ in range(self.row_count)]
        self.next = [[Cell() for _ in range(self.col_count)]
                     for _ in range(self.row_count)]
        self.temperature_feedback = False
        self.rng = Random(0)
        # statistics of the last generation
        self.fission_heat_total = 0.0
        self.removed_heat = 0.0
        self.max_uranium_temperature, self.min_uranium_temperature = 0.0, 32200.0
        self.max_moderator_temperature, self.min_moderator_temperature = 0.0, 32200.0
        self.max_steam_fraction = 0.0
        self.fast_leak = 0.0
        self.slow_leak = 0.0
        self.source_emitted = 0.0
        self.fast_detected = 0.0
        self.slow_detected = 0.0
        self.detected_total = 0.0
        # generation-ratio ring, slots 1..21 (slot 0 unused)
        self.ring = [0.0] * 22
        self.ring_index = 0
        self.ring_fill = 0
        # run state
        self.sim_time = 0.0
        self.failure_code = 0
        self.failure_row = 0
        self.failure_col = 0
        self.failure_time = 0.0
        # notes on readings that would have made a difference
        self.ambiguity_hits = []
        for r, c in self.positions():
            self.init_cell(r, c)
            self.next[r][c].copy_from(self.core[r][c])

    # -- helpers --

    def positions(self):
        """All cells in use, row by row, columns ascending."""
        for r in range(self.row_count):
            for c in range(self.col_count):
                yield r, c

    def neighbours(self, r, c):
        """Left, right, up, down; None where absent. The last row and column
        are never named as anybody's neighbour."""
        return (
            (r, c - 1) if c > 0 else None,
            (r, c + 1) if c < self.col_count - 2 else None,
            (r - 1, c) if r > 0 else None,
            (r + 1, c) if r < self.row_count - 2 else None,
        )

    def capacity_of(self, kind, steam):
        """Heat capacity; the moderator family mixes liquid and steam."""
        p = self.params
        if kind in MODERATOR_FAMILY:
            return (1.0 - steam) * p.heat_capacity[MODERATOR] + steam * p.heat_capacity[STEAM]
        return p.heat_capacity[kind]

    def boiling_level(self):
        p = self.params
        return p.heat_capacity[MODERATOR] * p.boiling_point / p.heat_scale

    # -- per-cell operations --

    def init_cell(self, r, c):
        cell = self.core[r][c]
        self.set_cell_kind(r, c, EMPTY)
        cell.fast = 0.0
        cell.slow = 0.0
        self.set_cell_temperature(r, c, 20.0)
        p = self.params
        self.set_cell_energy(r, c, 20.0 * p.heat_capacity[EMPTY] / p.heat_scale)

    def set_cell_temperature(self, r, c, t):
        cell = self.core[r][c]
        p = self.params
        cell.temperature = t
        cell.energy = p.heat_capacity[cell.kind] * t / p.heat_scale

    def set_cell_energy(self, r, c, e):
        cell = self.core[r][c]
        p = self.params
        cell.energy = e
        self.set_cell_temperature(r, c, e * p.heat_scale / p.heat_capacity[cell.kind])

    def set_cell_kind(self, r, c, kind):
        """Change the material, keep the temperature; the heat content
        follows the new material, a moderator may boil. Mirrors the cell
        into the next-generation buffer."""
        cell = self.core[r][c]
        p = self.params
        cell.kind = kind
        cell.energy = cell.temperature * p.heat_capacity[kind] / p.heat_scale
        if kind in MODERATOR_FAMILY:
            self.set_temperature_with_boiling(cell, cell.temperature)
        else:
            cell.steam = 0.0
        self.next[r][c].copy_from(cell)

    def set_cell_population(self, r, c, fast, population):
        if fast:
            self.core[r][c].fast = population
        else:
            self.core[r][c].slow = population

    def set_temperature_with_boiling(self, cell, t):
        p = self.params
        moderator_capacity = p.heat_capacity[MODERATOR]
        steam_capacity = p.heat_capacity[STEAM]
        boiling_point = p.boiling_point
        cell.temperature = t
        if cell.kind not in MODERATOR_FAMILY:
            cell.energy = p.heat_capacity[cell.kind] * t / p.heat_scale
            return
        if t < boiling_point:
            cell.kind = MODERATOR
            cell.steam = 0.0
            cell.energy = moderator_capacity * t / p.heat_scale
        elif t == boiling_point:
            cell.energy = (moderator_capacity * t + cell.steam * p.boiling_heat) / p.heat_scale
            cell.kind = STEAM
        else:
            cell.kind = STEAM
            cell.steam = 1.0
            cell.energy = (moderator_capacity * boiling_point + p.boiling_heat
                           + (t - boiling_point) * steam_capacity) / p.heat_scale

    def derive_state(self, cell, e):
        """Temperature, steam content and moderator/steam from heat content."""
        p = self.params
        cell.energy = e
        capacity = p.heat_capacity[cell.kind]
        if not capacity > 0.0:
            capacity = 1.0
        if cell.kind in MODERATOR_FAMILY:
            boiling_level = self.boiling_level()
            if e <= boiling_level:
                cell.temperature = e * p.heat_scale / p.heat_capacity[MODERATOR]
                cell.steam = 0.0
                cell.kind = MODERATOR
            else:
                cell.kind = STEAM
                above_boiling = e - boiling_level
                if p.boiling_heat / p.heat_scale >= above_boiling:
                    cell.steam = above_boiling * p.heat_scale / p.boiling_heat
                    cell.temperature = p.boiling_point
                else:
                    cell.temperature = ((above_boiling - p.boiling_heat / p.heat_scale)
                                        * p.heat_scale
                                        / p.heat_capacity[STEAM] + p.boiling_point)
                    cell.steam = 1.0
        else:
            cell.temperature = e * p.heat_scale / capacity
            cell.steam = 0.0

    # -- neutron game --

    def outcome_probability(self, cell, fast, outcome):
        table = self.params.fast_prob if fast else self.params.slow_prob
        kind = cell.kind
        if kind in (EMPTY, URANIUM, ABSORBER, SOURCE, DETECTOR):
            return table[kind][outcome] / 10000.0
        if kind == MODERATOR:
            value = table[MODERATOR][outcome] / 10000.0
            if outcome == SLOWDOWN and self.temperature_feedback:
                # a hot moderator slows neutrons down less well
                value = value / (1.0 + 0.01 * (cell.temperature - COOLANT_TEMPERATURE))
            return value
        if kind == STEAM:
            steam = cell.steam
            value = ((1.0 - steam) * table[MODERATOR][outcome] / 10000.0
                     + steam * table[STEAM][outcome] / 10000.0)
            if outcome == SLOWDOWN and self.temperature_feedback:
                value = value / (1.0 + 0.005 * cell.temperature)
            return value
        return 0.0

    def draw_outcome(self, weights):
        """Sample one neutron: 1 fission, 2 absorb, 3 slow down, 4..7 move
        left/right/up/down, 8 stay. A draw of exactly 0 stays as well."""
        draw = self.rng.real()
        if draw == 0.0:
            return 8
        total = 0.0
        for k, w in enumerate(weights, start=1):
            total += w
            if total >= draw:
                return k
        return 8

    def boundary_share(self, r, c, d, moving, start_population, fast, nbrs):
        """Expected-value leak towards an absent neighbour: grows with the
        gradient towards the inside of the lattice."""
        full = 0.2 * moving
        opposite = nbrs[OPPOSITE[d]]
        if opposite is None:
            return 0.0
        other = self.core[opposite[0]][opposite[1]]
        inside = other.fast if fast else other.slow
        rounded = float(round(start_population))
        gradient = round(inside - rounded)
        if gradient != round(inside) - rounded:
            self.ambiguity_hits.append(("edge gradient", r, c, d, inside, rounded))
        if gradient < 0:
            return 0.0
        if gradient < rounded:
            return full * (float(gradient) / rounded * (1.0 - 50.0 / rounded) + 50.0 / rounded)
        return full

    def spread(self, acc, r, c, nbrs, moving, start_population, fast):
        """Hand the moving population on to the four neighbours and the cell
        itself; small groups neutron by neutron."""
        out = acc.fast_out if fast else acc.slow_out
        if moving > MOVING_THRESHOLD:
            for d in range(4):
                if nbrs[d] is not None:
                    out[d] = 0.2 * moving
                else:
                    out[d] = self.boundary_share(r, c, d, moving, start_population, fast, nbrs)
            kept = moving - (out[0] + out[1] + out[2] + out[3])
            if fast:
                acc.fast_stay += kept
            else:
                acc.slow_stay += kept
        else:
            for _ in range(round(moving)):
                target = self.rng.below(5)  # a direction, or 4 to stay
                if target < 4:
                    out[target] += 1.0
                elif fast:
                    acc.fast_stay += 1.0
                else:
                    acc.slow_stay += 1.0

    def sampled_fission(self, acc):
        p = self.params
        neutrons_per_fission = p.fission_neutrons
        whole = math.trunc(neutrons_per_fission)
        acc.fast_stay += float(whole)
        if neutrons_per_fission - whole > self.rng.real():
            acc.fast_stay += 1.0
        acc.heat += p.fission_heat

    def advance_fast(self, acc, r, c, cell, nbrs):
        p = self.params
        population = cell.fast
        fission_prob = self.outcome_probability(cell, True, FISSION)
        absorb_prob = self.outcome_probability(cell, True, ABSORB)
        slowdown_prob = self.outcome_probability(cell, True, SLOWDOWN)
        pass_prob = self.outcome_probability(cell, True, PASS)
        if population > MOVING_THRESHOLD:
            acc.fast_stay += fission_prob * population * p.fission_neutrons
            acc.heat += fission_prob * population * p.fission_heat
            acc.slow_stay = slowdown_prob * population
            moving = (population - fission_prob * population - absorb_prob * population
                      - slowdown_prob * population)
            if cell.kind == DETECTOR:
                self.fast_detected += moving
            self.spread(acc, r, c, nbrs, moving, population, True)
            return
        count = round(population)
        if count <= 0:
            return  # below one half the population vanishes
        if cell.kind == DETECTOR:
            self.fast_detected += count
        move_prob = pass_prob / 5.0
        weights = (fission_prob, absorb_prob, slowdown_prob,
                   move_prob, move_prob, move_prob, move_prob)
        for _ in range(count):
            k = self.draw_outcome(weights)
            if k == 1:
                self.sampled_fission(acc)
            elif k == 3:
                acc.slow_stay += 1.0
            elif 4 <= k <= 7:
                acc.fast_out[k - 4] += 1.0
            elif k == 8:
                acc.fast_stay += 1.0

    def advance_slow(self, acc, r, c, cell, nbrs):
        p = self.params
        population = cell.slow
        fission_prob = self.outcome_probability(cell, False, FISSION)
        absorb_prob = self.outcome_probability(cell, False, ABSORB)
        slowdown_prob = self.outcome_probability(cell, False, SLOWDOWN)
        pass_prob = self.outcome_probability(cell, False, PASS)
        if population > MOVING_THRESHOLD:
            acc.fast_stay += fission_prob * population * p.fission_neutrons
            acc.heat += fission_prob * population * p.fission_heat
            moving = population - fission_prob * population - absorb_prob * population
            if cell.kind == DETECTOR:
                self.slow_detected += moving
            self.spread(acc, r, c, nbrs, moving, population, False)
            return
        count = round(population)
        if count <= 0:
            return
        if cell.kind == DETECTOR:
            self.slow_detected += count
        move_prob = pass_prob / 5.0
        weights = (fission_prob, absorb_prob, slowdown_prob,
                   move_prob, move_prob, move_prob, move_prob)
        for _ in range(count):
            k = self.draw_outcome(weights)
            if k == 1:
                self.sampled_fission(acc)
            elif k == 3 or k == 8:
                acc.slow_stay += 1.0
            elif 4 <= k <= 7:
                acc.slow_out[k - 4] += 1.0

    def advance_cell(self, r, c):
        cell = self.core[r][c]
        nbrs = self.neighbours(r, c)
        acc = _Accumulators()
        if cell.kind == SOURCE:
            acc.fast_stay = self.params.source_neutrons
            self.source_emitted += self.params.source_neutrons
        # all fast work of the cell comes before its slow work
        self.advance_fast(acc, r, c, cell, nbrs)
        self.advance_slow(acc, r, c, cell, nbrs)
        here = self.next[r][c]
        here.fast += acc.fast_stay
        here.slow += acc.slow_stay
        here.energy += acc.heat
        self.fission_heat_total += acc.heat
        for d in range(4):
            if nbrs[d] is not None:
                there = self.next[nbrs[d][0]][nbrs[d][1]]
                there.fast += acc.fast_out[d]
                there.slow += acc.slow_out[d]
            else:
                self.fast_leak += acc.fast_out[d]
                self.slow_leak += acc.slow_out[d]

    # -- thermal model --

    def heat_coefficient(self, kind, steam, other_kind, other_steam):
        transfer = self.params.heat_transfer
        mine = kind in MODERATOR_FAMILY
        theirs = other_kind in MODERATOR_FAMILY
        if mine and theirs:
            return ((1.0 - steam) * (1.0 - other_steam) * transfer[MODERATOR][MODERATOR]
                    + steam * other_steam * transfer[STEAM][STEAM]
                    + ((1.0 - steam) * other_steam + (1.0 - other_steam) * steam)
                    * transfer[MODERATOR][STEAM])
        if mine:
            return ((1.0 - steam) * transfer[other_kind][MODERATOR]
                    + steam * transfer[other_kind][STEAM])
        if theirs:
            return ((1.0 - other_steam) * transfer[MODERATOR][kind]
                    + other_steam * transfer[STEAM][kind])
        return transfer[other_kind][kind]

    def exchange_heat(self, r, c):
        """Heat flow to the neighbours, from start-of-generation temperatures;
        each visit carries half of the flow of a pair."""
        cell = self.core[r][c]
        nbrs = self.neighbours(r, c)
        capacity = self.capacity_of(cell.kind, cell.steam)
        flows = [0.0, 0.0, 0.0, 0.0]
        for d in range(4):
            if nbrs[d] is not None:
                other = self.core[nbrs[d][0]][nbrs[d][1]]
                other_kind, other_steam = other.kind, other.steam
                other_temperature = other.temperature
            else:
                other_kind, other_steam, other_temperature = EMPTY, 0.0, cell.temperature
            other_capacity = self.capacity_of(other_kind, other_steam)
            coefficient = self.heat_coefficient(cell.kind, cell.steam, other_kind, other_steam)
            conductance = ((capacity / 4 * other_capacity / 4)
                           / (capacity / 4 + other_capacity / 4) * coefficient)
            flows[d] = (0.5 * (cell.temperature - other_temperature) * conductance
                        / self.params.heat_scale)
        self.next[r][c].energy -= flows[0] + flows[1] + flows[2] + flows[3]
        for d in range(4):
            if nbrs[d] is not None:
                self.next[nbrs[d][0]][nbrs[d][1]].energy += flows[d]

    def cooling_pass(self):
        """Cooling pulls moderator, steam and empty cells towards the heat
        content of liquid moderator (or empty cell) at 20 degrees."""
        p = self.params
        self.removed_heat = 0.0
        for r, c in self.positions():
            cell = self.next[r][c]
            if cell.kind in MODERATOR_FAMILY:
                capacity = p.heat_capacity[MODERATOR]
            elif cell.kind == EMPTY:
                capacity = p.heat_capacity[EMPTY]
            else:
                continue
            old = cell.energy
            cell.energy = ((1.0 - p.cooling_factor) * cell.energy
                           + p.cooling_factor * 20.0 * capacity / p.heat_scale)
            self.removed_heat += old - cell.energy

    def state_pass(self):
        self.max_uranium_temperature, self.min_uranium_temperature = 0.0, 3001.0
        self.max_moderator_temperature, self.min_moderator_temperature = 0.0, 20.0
        self.max_steam_fraction = 0.0
        for r, c in self.positions():
            was = self.core[r][c].kind
            cell = self.next[r][c]
            self.derive_state(cell, cell.energy)
            temperature, steam = cell.temperature, cell.steam
            if was == URANIUM:
                if temperature < self.min_uranium_temperature:
                    self.min_uranium_temperature = temperature
                if temperature > self.max_uranium_temperature:
                    self.max_uranium_temperature = temperature
                if temperature > MELTING_LIMIT:
                    self._fail(1, r, c)
            elif was in MODERATOR_FAMILY:
                if temperature < self.min_moderator_temperature:
                    self.min_moderator_temperature = temperature
                if temperature > self.max_moderator_temperature:
                    self.max_moderator_temperature = temperature
                if steam > self.max_steam_fraction:
                    self.max_steam_fraction = steam
                if steam >= 1.0:
                    self._fail(2, r, c)

    def _fail(self, code, r, c):
        self.failure_code = code
        self.failure_row = r
        self.failure_col = c
        self.failure_time = self.sim_time

    # -- one generation --

    def generation_step(self):
        if self.failure_code != 0:
            return False
        for r, c in self.positions():
            nxt, cur = self.next[r][c], self.core[r][c]
            nxt.fast = 0.0
            nxt.slow = 0.0
            nxt.energy = cur.energy
            nxt.temperature = cur.temperature
        self.fission_heat_total = 0.0
        self.fast_leak = 0.0
        self.slow_leak = 0.0
        self.source_emitted = 0.0
        self.fast_detected = 0.0
        self.slow_detected = 0.0
        self.detected_total = 0.0
        for r, c in self.positions():
            self.advance_cell(r, c)
        for r, c in self.positions():
            self.exchange_heat(r, c)
        self.cooling_pass()
        self.state_pass()
        for r, c in self.positions():
            self.core[r][c].copy_from(self.next[r][c])
        return self.failure_code == 0

    # -- driver --

    def neutron_total(self, fast):
        total = 0.0
        for r, c in self.positions():
            cell = self.core[r][c]
            total += cell.fast if fast else cell.slow
        return total

    def generation_ratio(self):
        """Least-squares slope of ln(detector total) over the last five
        generations, as a multiplication estimate."""
        self.detected_total = self.fast_detected + self.slow_detected
        total = self.detected_total if self.detected_total >= 0.0 else 0.0
        if self.ring_fill < 21:
            self.ring_fill += 1
        self.ring_index = 1 if self.ring_index >= 21 else self.ring_index + 1
        self.ring[self.ring_index] = total
        if self.ring_fill <= 5:
            return 1.0
        recent = []  # newest first
        slot = self.ring_index
        for _ in range(5):
            recent.append(self.ring[slot])
            slot = 21 if slot == 1 else slot - 1
        recent.reverse()  # oldest first: x = -2 .. 2
        log_sum = 0.0
        weighted_log_sum = 0.0
        for x, v in zip(range(-2, 3), recent):
            log_total = math.log(v) if v > 0.0 else 0.0
            log_sum += log_total
            weighted_log_sum += float(x) * log_total
        if log_sum > 0.0:
            return 1.0 + weighted_log_sum / 10.0
        return 0.0

    def history_record(self):
        return [
            self.sim_time,
            self.neutron_total(True),
            self.neutron_total(False),
            self.fission_heat_total,
            self.removed_heat,
            self.max_uranium_temperature,
            self.min_uranium_temperature,
            self.max_moderator_temperature,
            100.0 * self.max_steam_fraction,
            float(round(self.fast_detected)),
            float(round(self.slow_detected)),
        ]

    def run_generations(self, count):
        """The driver loop; returns (record, ratio) per generation run."""
        history = []
        for _ in range(count):
            record = self.history_record()
            ratio = self.generation_ratio()
            history.append((record, ratio))
            self.sim_time += STEP_LENGTH
            if not self.generation_step():
                break
        return history


class _Accumulators:
    __slots__ = ("fast_stay", "slow_stay", "heat", "fast_out", "slow_out")

    def __init__(self):
        self.fast_stay = 0.0
        self.slow_stay = 0.0
        self.heat = 0.0
        self.fast_out = [0.0, 0.0, 0.0, 0.0]
        self.slow_out = [0.0, 0.0, 0.0, 0.0]


def new_run_lattice():
    """A lattice as the main window leaves it after start-up."""
    lat = Lattice(540, 365, 20)
    lat.temperature_feedback = True
    lat.max_uranium_temperature = lat.min_uranium_temperature = 20.0
    lat.max_moderator_temperature = 20.0
    return lat


# --- scenarios --------------------------------------------------------------

PILE_SEED = 20261212
PILE_GENERATIONS = 10
PILE_CELLS = [(9, 13), (9, 12), (8, 11), (9, 5), (9, 20), (0, 0), (3, 13), (5, 0),
              (5, 1), (15, 3), (15, 4), (18, 27), (17, 27), (12, 20), (12, 21),
              (12, 22), (9, 6)]
MELTDOWN_SEED = 7
MELTDOWN_MAX_GENERATIONS = 40


def build_pile():
    lat = new_run_lattice()
    lat.params.set_rod_position(50)
    fuel = set()
    for r in range(8, 11):
        for c in range(12, 15):
            lat.set_cell_kind(r, c, URANIUM)
            lat.set_cell_population(r, c, True, 2000.0)
            lat.set_cell_population(r, c, False, 800.0)
            fuel.add((r, c))
    for r in range(7, 12):
        for c in range(11, 16):
            if (r, c) not in fuel:
                lat.set_cell_kind(r, c, MODERATOR)
    lat.set_cell_kind(9, 5, SOURCE)
    lat.set_cell_kind(9, 20, DETECTOR)
    lat.set_cell_kind(0, 0, DETECTOR)
    lat.set_cell_population(0, 0, True, 120.0)
    lat.set_cell_kind(3, 13, ABSORBER)
    lat.set_cell_population(3, 13, False, 60.0)
    lat.set_cell_energy(9, 13, 700000.0)  # fuel at about 1000 degrees
    lat.set_cell_kind(5, 0, URANIUM)  # fuel on the left edge
    lat.set_cell_population(5, 0, True, 300.0)
    lat.set_cell_population(5, 1, True, 320.0)
    lat.set_cell_population(6, 0, False, 75.0)
    lat.set_cell_population(4, 0, False, 30.0)
    lat.set_cell_kind(15, 3, URANIUM)  # hot fuel turned into steam
    lat.set_cell_energy(15, 3, 217000.0)
    lat.set_cell_kind(15, 3, MODERATOR)
    lat.set_cell_kind(18, 27, URANIUM)  # the outer corner cell
    lat.set_cell_population(18, 27, True, 400.0)
    lat.set_cell_population(12, 20, True, 3.4)
    lat.set_cell_population(12, 21, False, 50.0)
    lat.set_cell_population(12, 22, True, 50.6)
    lat.rng = Random(PILE_SEED)
    return lat


def build_meltdown():
    lat = new_run_lattice()
    fuel = set()
    for r in range(9, 11):
        for c in range(9, 11):
            lat.set_cell_kind(r, c, URANIUM)
            lat.set_cell_population(r, c, False, 5000000.0)
            lat.set_cell_population(r, c, True, 200000.0)
            fuel.add((r, c))
    for r in range(8, 12):
        for c in range(8, 12):
            if (r, c) not in fuel:
                lat.set_cell_kind(r, c, ABSORBER)
    lat.rng = Random(MELTDOWN_SEED)
    return lat


# --- self-checks against known values of the model --------------------------

def _close(a, b, tol=1e-9):
    return abs(a - b) <= tol * max(1.0, abs(b))


def self_check():
    problems = []

    def expect(name, got, want, tol=1e-9):
        if not _close(got, want, tol):
            problems.append("%s: got %r, expected %r" % (name, got, want))

    # a lone source in the middle of an empty lattice
    lat = new_run_lattice()
    lat.set_cell_kind(9, 13, SOURCE)
    lat.rng = Random(1)
    lat.generation_step()
    expect("source gen1 fast", lat.core[9][13].fast, 500.0)
    expect("source gen1 emitted", lat.source_emitted, 500.0)
    expect("source gen1 total", lat.neutron_total(True), 500.0)
    lat.generation_step()
    for rr, cc in ((9, 12), (9, 14), (8, 13), (10, 13)):
        expect("source gen2 neighbour %d,%d" % (rr, cc), lat.core[rr][cc].fast, 99.8)
    expect("source gen2 fast", lat.core[9][13].fast, 599.8)
    expect("source gen2 slow", lat.core[9][13].slow, 0.5)

    # control rod half way in
    p = Parameters()
    p.set_rod_position(50)
    if p.slow_prob[ABSORBER] != [5495, 0, 4505, 0]:
        problems.append("rod 50 slow row %r" % p.slow_prob[ABSORBER])
    if p.fast_prob[ABSORBER] != [8996, 0, 752, 251]:
        problems.append("rod 50 fast row %r" % p.fast_prob[ABSORBER])
    for pos, want_fast, want_slow in ((0, [9993, 0, 5, 2], [9990, 0, 10, 0]),
                                      (100, [8000, 0, 1500, 500], [1000, 0, 9000, 0])):
        p.set_rod_position(pos)
        if p.fast_prob[ABSORBER] != want_fast or p.slow_prob[ABSORBER] != want_slow:
            problems.append("rod %d rows wrong" % pos)

    # heat content and boiling
    lat = new_run_lattice()
    expect("init energy", lat.core[0][0].energy, 20.0)
    expect("init temperature", lat.core[0][0].temperature, 20.0)
    cell = Cell()
    for kind, e, want_kind, want_temperature, want_steam in (
            (MODERATOR, 300000.0, MODERATOR, 300.0, 0.0),
            (MODERATOR, 800000.0, STEAM, 300.0, 0.5),
            (MODERATOR, 1300000.0, STEAM, 300.0, 1.0),
            (MODERATOR, 1315000.0, STEAM, 350.0, 1.0),
            (URANIUM, 14000.0, URANIUM, 20.0, 0.0),
            (URANIUM, 2099300.0, URANIUM, 2999.0, 0.0),
            (URANIUM, 2100700.0, URANIUM, 3001.0, 0.0)):
        cell.kind = kind
        lat.derive_state(cell, e)
        if cell.kind != want_kind:
            problems.append("derive %r: kind %d" % (e, cell.kind))
        expect("derive %r temperature" % e, cell.temperature, want_temperature)
        expect("derive %r steam" % e, cell.steam, want_steam)
    lat.core[2][2].temperature = 350.0
    lat.set_cell_kind(2, 2, MODERATOR)
    expect("moderator at 350 energy", lat.core[2][2].energy, 1315000.0)
    if lat.core[2][2].kind != STEAM or lat.core[2][2].steam != 1.0:
        problems.append("moderator at 350 not full steam")

    # feedback on the slowing-down probability
    cell = Cell()
    cell.kind, cell.temperature = MODERATOR, 120.0
    lat.temperature_feedback = False
    expect("moderator 120 no feedback", lat.outcome_probability(cell, True, SLOWDOWN), 0.45)
    lat.temperature_feedback = True
    expect("moderator 120 feedback", lat.outcome_probability(cell, True, SLOWDOWN), 0.225)
    cell.kind, cell.temperature, cell.steam = STEAM, 300.0, 0.5
    expect("steam slow-down", lat.outcome_probability(cell, True, SLOWDOWN), 0.0902)
    expect("steam pass", lat.outcome_probability(cell, True, PASS), 0.769)

    # detector counting
    for n, want in ((100.0, 99.8), (10.0, 10.0)):
        lat = new_run_lattice()
        lat.set_cell_kind(5, 5, DETECTOR)
        lat.set_cell_population(5, 5, True, n)
        lat.rng = Random(3)
        lat.generation_step()
        expect("detector %r" % n, lat.fast_detected, want)

    # edge leak towards the inside gradient
    for right, want in ((300.0, 0.2), (120.0, 0.12), (80.0, 0.0)):
        lat = new_run_lattice()
        lat.set_cell_population(5, 0, True, 100.0)
        lat.set_cell_population(5, 1, True, right)
        moving = 100.0 - 0.0005 * 100.0 - 0.0002 * 100.0
        share = lat.boundary_share(5, 0, LEFT, moving, 100.0, True, lat.neighbours(5, 0))
        expect("edge leak %r" % right, share, want * moving)

    # heat exchange between uranium at 100 and moderator at 20
    lat = new_run_lattice()
    lat.set_cell_kind(5, 5, URANIUM)
    lat.set_cell_energy(5, 5, 70000.0)
    lat.set_cell_kind(5, 6, MODERATOR)
    lat.rng = Random(5)
    moderator_before = lat.core[5][6].energy
    for r, c in lat.positions():
        lat.next[r][c].energy = lat.core[r][c].energy
    lat.exchange_heat(5, 5)
    lat.exchange_heat(5, 6)
    # the moderator's other neighbours are at 20 degrees as well
    expect("exchange moderator gain", lat.next[5][6].energy - moderator_before,
           8235.294117647, 1e-9)
    # cooling 120 degree moderator
    lat = new_run_lattice()
    lat.set_cell_kind(5, 5, MODERATOR)
    for r, c in lat.positions():
        lat.next[r][c].energy = lat.core[r][c].energy
    lat.next[5][5].energy = 120000.0
    lat.cooling_pass()
    expect("cooling energy", lat.next[5][5].energy, 100000.0)
    expect("cooling removed", lat.removed_heat, 20000.0)

    # a failure left unacknowledged blocks the next step
    lat = build_pile()
    lat.failure_code = 2
    if lat.generation_step() or lat.core[9][13].fast != 2000.0:
        problems.append("step ran with a pending failure")

    if problems:
        raise SystemExit("self-check failed:\n  " + "\n  ".join(problems))


# --- output -----------------------------------------------------------------

def hex_literal(value):
    value = float(value)
    if math.isnan(value) or math.isinf(value):
        raise ValueError("non-finite value in golden data")
    return value.hex()


def render(pile_history, pile, meltdown_runs, melt):
    lines = []
    out = lines.append
    out("// Generated by tests/golden/reference_model.py -- do not edit.")
    out("// Regenerate from the repository root: python3 tests/golden/reference_model.py")
    out("// Independent Python calculation of the lattice physics; doubles as hex literals.")
    out("#pragma once")
    out("")
    out("namespace golden {")
    out("")
    out("struct Generation { double Record[11]; double Ratio; };")
    out("")
    out("// Scenario \"pile\", seed %d: record and ratio of each generation." % PILE_SEED)
    out("inline constexpr Generation PileGenerations[%d] = {" % len(pile_history))
    for record, ratio in pile_history:
        out("    {{%s}, %s}," % (", ".join(hex_literal(v) for v in record), hex_literal(ratio)))
    out("};")
    out("")
    out("struct CellState { int Row; int Col; int Kind; double Fast; double Slow;"
        " double Energy; double Temperature; double Steam; };")
    out("")
    out("inline constexpr CellState PileFinalCells[] = {")
    for r, c in PILE_CELLS:
        cell = pile.core[r][c]
        out("    {%d, %d, %d, %s, %s, %s, %s, %s}," % (
            r, c, cell.kind, hex_literal(cell.fast), hex_literal(cell.slow),
            hex_literal(cell.energy), hex_literal(cell.temperature), hex_literal(cell.steam)))
    out("};")
    out("")
    out("inline constexpr double PileFinalTotals[2] = {%s, %s};" % (
        hex_literal(pile.neutron_total(True)), hex_literal(pile.neutron_total(False))))
    out("")
    out("// FissionHeat, RemovedHeat, MaxUraniumTemperature, MinUraniumTemperature,"
        " MaxModeratorTemperature, MinModeratorTemperature, MaxSteamFraction, FastDetected,"
        " SlowDetected, FastLeak, SlowLeak")
    stats = [pile.fission_heat_total, pile.removed_heat,
             pile.max_uranium_temperature, pile.min_uranium_temperature,
             pile.max_moderator_temperature, pile.min_moderator_temperature,
             pile.max_steam_fraction, pile.fast_detected, pile.slow_detected,
             pile.fast_leak, pile.slow_leak]
    out("inline constexpr double PileFinalStats[11] = {")
    out("    %s};" % ",\n    ".join(hex_literal(v) for v in stats))
    out("")
    out("// Scenario \"meltdown\", seed %d, at most %d generations."
        % (MELTDOWN_SEED, MELTDOWN_MAX_GENERATIONS))
    if melt.failure_code == 0:
        out("// No failure occurred: every generation was run, the failure"
            " fields keep their cleared values.")
    out("inline constexpr int MeltdownGenerationsRun = %d;" % meltdown_runs)
    out("inline constexpr int MeltdownFailureCode = %d;" % melt.failure_code)
    out("inline constexpr int MeltdownFailureRow = %d;" % melt.failure_row)
    out("inline constexpr int MeltdownFailureCol = %d;" % melt.failure_col)
    out("inline constexpr double MeltdownFailureTime = %s;" % hex_literal(melt.failure_time))
    out("inline constexpr double MeltdownFinalTotals[2] = {%s, %s};" % (
        hex_literal(melt.neutron_total(True)), hex_literal(melt.neutron_total(False))))
    out("inline constexpr double MeltdownFinalMaxU = %s;"
        % hex_literal(melt.max_uranium_temperature))
    out("")
    out("}  // namespace golden")
    return "\n".join(lines) + "\n"


def main():
    # --output PATH writes the file elsewhere (a test compares that copy with the one kept in
    # the repository); without it the kept file is regenerated.
    args = sys.argv[1:]
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden_data.inc")
    if args[:1] == ["--output"] and len(args) == 2:
        target = args[1]
    elif args:
        raise SystemExit("usage: reference_model.py [--output PATH]")

    self_check()

    pile = build_pile()
    pile_history = pile.run_generations(PILE_GENERATIONS)
    if len(pile_history) != PILE_GENERATIONS or pile.failure_code != 0:
        raise SystemExit("pile scenario failed unexpectedly (code %d)" % pile.failure_code)

    melt = build_meltdown()
    melt_history = melt.run_generations(MELTDOWN_MAX_GENERATIONS)
    if melt.failure_code == 0:
        print("note: meltdown scenario did not fail within %d generations"
              " (highest uranium temperature at the end %.1f)"
              % (MELTDOWN_MAX_GENERATIONS, melt.max_uranium_temperature), file=sys.stderr)

    for lat, name in ((pile, "pile"), (melt, "meltdown")):
        for hit in lat.ambiguity_hits:
            print("note (%s): %r" % (name, hit), file=sys.stderr)

    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(render(pile_history, pile, len(melt_history), melt))
    print("wrote %s (meltdown: %d generations, code %d at %d,%d)" % (
        target, len(melt_history), melt.failure_code, melt.failure_row, melt.failure_col))


if __name__ == "__main__":
    main()
