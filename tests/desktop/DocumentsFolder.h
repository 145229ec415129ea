#pragma once

// A documents folder of the test's own, named in the user-dirs file of the test's config
// folder as a desktop names the user's (the tests' main gives them a config folder of their
// own).

#include "TestFiles.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace lattisim::test {

class DocumentsFolder {
public:
    DocumentsFolder() {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (!config || !*config)
            throw std::runtime_error("the tests have no config folder of their own");
        UserDirs_ = std::string(config) + "/user-dirs.dirs";
        std::ofstream(UserDirs_) << "XDG_DOCUMENTS_DIR=\"" << Folder_.Path().string() << "\"\n";
    }
    ~DocumentsFolder() {
        std::error_code ignored;
        std::filesystem::remove(UserDirs_, ignored);
    }
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

    QString Path() const { return QString::fromStdString(Folder_.Path().string()); }

private:
    TempFolder Folder_{"documents"};
    std::string UserDirs_;
};

} // namespace lattisim::test
