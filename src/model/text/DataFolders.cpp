/*
 * Locates the shared data folder and picks the folder of the catalogue to read.
 * DataFolderCandidates builds an ordered list of folders from the executable's path and the XDG
 * variables, and FindDataFolder returns the first one that holds the catalogue file.
 * ChooseLanguage takes that folder and maps a requested or locale language code to the data folder
 * itself for English, or to its lang/CODE/ subfolder for any other language. HoldsCatalog is the
 * test used throughout: a regular file named CatalogFileName inside the folder.
 */
#include "text/DataFolders.h"

#include "text/FileIO.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace lattisim {

namespace fs = std::filesystem;

namespace {

bool HoldsCatalog(const std::string& folder) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder count as holding no catalogue,
    // instead of throwing.
    return fs::is_regular_file(fs::path(folder) / CatalogFileName, error);
}

// The absolute folders of a colon-separated list; the XDG rules skip relative ones.
std::vector<std::string> AbsoluteFolders(std::string_view list) {
    std::vector<std::string> folders;
    while (!list.empty()) {
        // find gives npos for the last entry, and min turns that into the list's length. Example:
        // "/a::b" yields "/a", then "" (skipped as empty), then "b" (skipped as relative).
        const std::size_t colon = std::min(list.find(':'), list.size());
        const std::string_view folder = list.substr(0, colon);
        if (!folder.empty() && folder.front() == '/')
            folders.emplace_back(folder);
        // min keeps remove_prefix in range after the last entry, where colon + 1 would pass the
        // end.
        list.remove_prefix(std::min(colon + 1, list.size()));
    }
    return folders;
}

// A language code names a folder, so it may hold letters and "_" or "-" only.
bool IsLanguageCode(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isalpha(c) || c == '_' || c == '-';
    });
}

std::string LanguageFolder(const std::string& dataFolder, const std::string& language) {
    // English uses the data folder itself, so the catalogue that FindDataFolder checked is the
    // English one.
    if (language == EnglishLanguage)
        return dataFolder;
    return FolderWithSeparator(dataFolder) + "lang/" + language + "/";
}

} // namespace

std::vector<std::string> DataFolderCandidates(const StartupEnvironment& environment) {
    const fs::path programFolder = fs::path(environment.ExecutablePath).parent_path();
    // lexically_normal folds the "..", so an executable at /opt/x/bin/prog gives
    // /opt/x/share/lattisim.
    std::vector<std::string> candidates = {
        FolderWithSeparator(programFolder.string()),
        FolderWithSeparator(
            (programFolder / ".." / "share" / "lattisim").lexically_normal().string())};

    std::vector<std::string> dataHomes = AbsoluteFolders(environment.XdgDataHome);
    // An unset or wholly relative XDG_DATA_HOME falls back to ~/.local/share. With no HOME as
    // well, no user folder is tried.
    if (dataHomes.empty() && !environment.Home.empty())
        dataHomes.push_back((fs::path(environment.Home) / ".local" / "share").string());
    std::vector<std::string> dataDirs = AbsoluteFolders(environment.XdgDataDirs);
    if (dataDirs.empty())
        dataDirs = {"/usr/local/share", "/usr/share"};
    // User folders come before system ones, so a user's copy of the data shadows an installed one.
    for (const auto& list : {dataHomes, dataDirs})
        for (const std::string& folder : list)
            candidates.push_back(FolderWithSeparator((fs::path(folder) / "lattisim").string()));
    return candidates;
}

std::optional<std::string> FindDataFolder(const StartupEnvironment& environment) {
    for (const std::string& folder : DataFolderCandidates(environment))
        if (HoldsCatalog(folder))
            return folder;
    return std::nullopt;
}

std::string LocaleLanguage(const StartupEnvironment& environment) {
    for (const std::string* locale :
         {&environment.LcAll, &environment.LcMessages, &environment.Lang}) {
        if (locale->empty())
            continue;
        // With no separator, find_first_of gives npos and substr keeps the whole value: "C" gives
        // "c", and "hu_HU.UTF-8" gives "hu".
        std::string code = locale->substr(0, locale->find_first_of("_.@"));
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The first non-empty variable decides, even when its language has no catalogue; later
        // variables are not consulted.
        return code;
    }
    return EnglishLanguage;
}

LanguageChoice ChooseLanguage(const std::string& dataFolder, const std::string& requested,
                              const StartupEnvironment& environment) {
    if (!requested.empty()) {
        // A code with other characters, such as "../x", is rejected before any path is built from
        // it.
        const std::string folder =
            IsLanguageCode(requested) ? LanguageFolder(dataFolder, requested) : std::string();
        // The error names the path that was looked for, even when the code was rejected before any
        // lookup.
        if (folder.empty() || !HoldsCatalog(folder))
            return {"", "no catalogue for the language '" + requested + "' (looked for " +
                            FolderWithSeparator(dataFolder) + "lang/" + requested + "/" +
                            CatalogFileName + ")"};
        return {folder, ""};
    }
    const std::string language = LocaleLanguage(environment);
    // A locale language without a catalogue, such as "c" from LANG=C, quietly falls back to
    // English instead of failing as a requested one does.
    if (IsLanguageCode(language))
        if (const std::string folder = LanguageFolder(dataFolder, language); HoldsCatalog(folder))
            return {folder, ""};
    return {dataFolder, ""};
}

} // namespace lattisim
