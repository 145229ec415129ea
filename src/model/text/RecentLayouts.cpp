/*
 * Keeps layout paths newest first, in absolute and normalized form, and makes the short names a
 * menu shows for them. Add and Remove both pass a path through RecentLayoutPath, so two spellings
 * of one file match. Add takes out the old entry, inserts at the front and then cuts the list to
 * Limit. ShortLayoutNames works on any list of paths.
 */
#include "text/RecentLayouts.h"

#include <algorithm>
#include <filesystem>

namespace lattisim {

namespace fs = std::filesystem;

RecentLayouts::RecentLayouts(const std::vector<std::string>& stored) {
    // Added oldest first, so that the first of two repeats keeps its place.
    for (auto path = stored.rbegin(); path != stored.rend(); ++path)
        if (!path->empty())
            Add(*path);
}

void RecentLayouts::Add(const std::string& path) {
    const std::string kept = RecentLayoutPath(path);
    // A path already listed is taken out first, so it moves up without pushing the oldest one out.
    Remove(kept);
    Paths_.insert(Paths_.begin(), kept);
    if (Paths_.size() > Limit)
        Paths_.resize(Limit);
}

void RecentLayouts::Remove(const std::string& path) {
    std::erase(Paths_, RecentLayoutPath(path));
}

std::string RecentLayoutPath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // When absolute fails, the path as given is only normalized.
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::vector<std::string> ShortLayoutNames(const std::vector<std::string>& paths) {
    std::vector<std::vector<fs::path>> parts; // each path's parts, the file name first
    for (const std::string& path : paths) {
        std::vector<fs::path> reversed;
        for (const fs::path& part : fs::path(path))
            if (!part.empty())
                reversed.insert(reversed.begin(), part);
        parts.push_back(reversed);
    }
    // The tail of n parts of path i, as a path.
    const auto tail = [&](std::size_t i, std::size_t n) {
        const std::vector<fs::path>& p = parts[i];
        fs::path joined;
        for (std::size_t k = std::min(n, p.size()); k-- > 0;)
            joined /= p[k];
        return joined;
    };

    std::vector<std::string> names;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::size_t n = 1;
        const auto sharedWithAnother = [&] {
            for (std::size_t j = 0; j < paths.size(); ++j)
                if (j != i && parts[j].size() >= n && tail(j, n) == tail(i, n))
                    return true;
            return false;
        };
        // E.g. /a/lesson1/pile.mnt beside /a/lesson2/pile.mnt: at n = 1 both tails are pile.mnt,
        // at n = 2 they differ, so the name is lesson1/pile.mnt.
        while (n < parts[i].size() && sharedWithAnother())
            ++n;
        names.push_back(n < parts[i].size() ? tail(i, n).string() : paths[i]);
    }
    return names;
}

} // namespace lattisim
