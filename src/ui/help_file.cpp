/*
 * Finds the help page on disk, preferring an installed copy and otherwise writing the one built
 * into the program to the settings folder. An empty string means that neither way gave a file.
 */
#include "ui/help_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tle {

std::string ExtractHelpFile(const std::string& folder) {
    QFile source(QStringLiteral(":/help/ReadMe.html"));
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = source.readAll();
    const QString path = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("ReadMe.html"));
    QFile existing(path);
    // An identical copy is left untouched, so the folder need not be writable then.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text) return path.toStdString();
    existing.close();
    if (!QDir().mkpath(QString::fromStdString(folder))) return {};
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous page intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) return {};
    return path.toStdString();
}

std::string FindInstalledHelpFile(const std::string& exeDir, const std::string& xdgDataDirs) {
    namespace fs = std::filesystem;
    const fs::path relative = fs::path("tarvik") / "help" / "ReadMe.html";
    std::vector<fs::path> shares;
    // The share folder beside the program's comes first: /usr/bin gives /usr/share. A trailing
    // slash would break this, as parent_path would then only strip the slash.
    if (!exeDir.empty()) shares.push_back(fs::path(exeDir).parent_path() / "share");
    const std::string dirs = xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : xdgDataDirs;
    size_t start = 0;
    while (start <= dirs.size()) {
        // The last entry has no colon, so npos is cut to the length; start then passes the end and
        // the loop stops. Empty entries are not absolute and drop out below.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path dir = dirs.substr(start, end - start);
        // Relative entries are invalid by the XDG rules and would depend on the working folder.
        if (dir.is_absolute()) shares.push_back(dir);
        start = end + 1;
    }
    for (const fs::path& share : shares) {
        std::error_code ec;
        const fs::path candidate = (share / relative).lexically_normal();
        // With the error code, a folder that cannot be examined counts as no match instead of
        // throwing.
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::string LocateHelpFile(const std::string& settingsFolder) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    const std::string installed =
        FindInstalledHelpFile(ec ? std::string() : exe.parent_path().string(), xdg != nullptr ? xdg : "");
    return installed.empty() ? ExtractHelpFile(settingsFolder) : installed;
}

}  // namespace tle
