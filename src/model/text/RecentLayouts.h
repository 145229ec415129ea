#pragma once

// The layouts the user saved or loaded last, as File > Recent lists them.

#include <cstddef>
#include <string>
#include <vector>

namespace lattisim {

// The most recent first: absolute paths, each once, at most Limit of them.
class RecentLayouts {
public:
    static constexpr std::size_t Limit = 8;

    RecentLayouts() = default;
    // A list as it was kept: empty entries and repeats are dropped, and what lies beyond the
    // limit.
    explicit RecentLayouts(const std::vector<std::string>& stored);

    // Puts a layout at the top; one listed before moves up, and the oldest beyond the limit
    // drops out.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    void Clear() { Paths_.clear(); }
    const std::vector<std::string>& Paths() const { return Paths_; }

private:
    std::vector<std::string> Paths_;
};

// The path of a layout as the list keeps it: absolute, without "." and ".." parts.
std::string RecentLayoutPath(const std::string& path);

// The names the menu shows for a list of paths: each the shortest tail of its path that no
// other path of the list ends in ("pile.mnt", or "lesson1/pile.mnt" beside "lesson2/pile.mnt"),
// the whole path where no shorter one tells it apart.
std::vector<std::string> ShortLayoutNames(const std::vector<std::string>& paths);

} // namespace lattisim
