#pragma once

// The small panels that float over the main window, each hidden until its command calls it:
// the cell size, the control rod, the base value of the multiplication factor, and the
// enrichment and moderator. They hold no state of the simulation; they show what the window
// gives them and report what the user chose.

#include "text/Catalog.h"
#include "text/NumberText.h"

#include <QFrame>

#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;

namespace lattisim {

// A raised panel at a fixed place over its parent, hidden until shown.
class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    FloatingPanel(const QRect& geometry, QWidget* parent);
    // Shows the panel in front of its siblings.
    void ShowOnTop();
};

// The new cell size of the lattice, and whether to clear it at the same time.
class CellSizePanel : public FloatingPanel {
    Q_OBJECT
public:
    CellSizePanel(Catalog& texts, QWidget* parent);
    // The size field shows the lattice's pitch, unless the user has typed into it since it
    // last did.
    void ShowPitch(int pitch);
    QLineEdit* SizeField() const { return SizeField_; }

signals:
    // Apply was pressed, with the field's text as typed.
    void Applied(const QString& size, bool clear);

private:
    QLineEdit* SizeField_ = nullptr;
    QCheckBox* ClearBox_ = nullptr;
};

// The control rod's position, 0 (out) to 100 (fully in), on a vertical scroll bar or typed.
class RodPanel : public FloatingPanel {
    Q_OBJECT
public:
    RodPanel(Catalog& texts, QWidget* parent);
    // Sets the scroll bar and the number without reporting a move.
    void ShowPosition(int position);
    QScrollBar* ScrollBar() const { return ScrollBar_; }
    QLineEdit* PositionField() const { return PositionField_; }

signals:
    // The user moved the scroll bar or typed a position.
    void PositionChosen(int position);

private:
    QScrollBar* ScrollBar_ = nullptr;
    QLineEdit* PositionField_ = nullptr;
};

// The base value of the multiplication factor, and whether to measure it.
class BaseValuePanel : public FloatingPanel {
    Q_OBJECT
public:
    BaseValuePanel(Catalog& texts, QWidget* parent);
    // The typed value, when the whole text is one finite number (with the decimal point, or
    // the comma where the catalogue's language writes it).
    std::optional<double> Value() const;
    QLineEdit* ValueField() const { return ValueField_; }

signals:
    void ApplyRequested();
    void MeasureToggled(bool on);
    // A click on the value's caption: switch the lattice between neutron and temperatures.
    void ViewToggleRequested();

private:
    DecimalMark Mark_;
    QLineEdit* ValueField_ = nullptr;
};

// The fuel's enrichment and the moderator, chosen from the preset lists.
class FuelPanel : public FloatingPanel {
    Q_OBJECT
public:
    FuelPanel(Catalog& texts, QWidget* parent);
    QComboBox* EnrichmentList() const { return EnrichmentList_; }
    QComboBox* ModeratorList() const { return ModeratorList_; }
    // Selects the entries of the two indices; an index a list does not have selects its
    // first entry. Returns the indices selected.
    std::pair<int, int> Select(int enrichment, int moderator);
    // The name of a list entry, empty for an index the list does not have.
    QString EnrichmentName(int index) const;
    QString ModeratorName(int index) const;

signals:
    // Apply was pressed with these entries selected (-1 where a list has none).
    void Applied(int enrichment, int moderator);

private:
    QComboBox* EnrichmentList_ = nullptr;
    QComboBox* ModeratorList_ = nullptr;
};

} // namespace lattisim
