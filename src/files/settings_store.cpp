/*
 * Forwards the store's calls to one IniFile, through the shared load and save functions or by
 * reading and writing single keys. It keeps only a reference and no copy of the values, so the
 * IniFile must outlive the store.
 */
#include "files/settings_store.h"

#include "files/ini_file.h"

namespace tle {

namespace {

// Entries count from 1; the index is not checked here.
std::string RecentKey(int index) {
    return "File" + std::to_string(index);
}

}  // namespace

Settings IniSettingsStore::Load() const {
    return LoadSettings(m_ini);
}

void IniSettingsStore::ReloadHandEditedKeys(Settings& settings) const {
    ReadHandEditedKeys(m_ini, settings);
}

bool IniSettingsStore::Save(const Settings& settings) {
    return SaveSettings(m_ini, settings);
}

int IniSettingsStore::StoredSubCurr() const {
    return m_ini.ReadInteger(kSetupSection, "SubCurr", Settings{}.SubCurr);
}

bool IniSettingsStore::StoreSubCurr(int subCurr) {
    return m_ini.WriteInteger(kSetupSection, "SubCurr", subCurr);
}

WorkTotals IniSettingsStore::ReadWorkTotals() const {
    // The tle:: is needed because the member of the same name hides the free function.
    return tle::ReadWorkTotals(m_ini);
}

bool IniSettingsStore::StoreWorkTotals(const WorkTotals& totals) {
    return tle::StoreWorkTotals(m_ini, totals);
}

FileHistory IniSettingsStore::RefreshHistory(const std::string& addFn) {
    return FileHistoryRefresh(m_ini, addFn);
}

std::string IniSettingsStore::RecentFile(int index) const {
    return m_ini.ReadString("File", RecentKey(index), "");
}

bool IniSettingsStore::ForgetRecentFile(int index) {
    // Only the value is emptied; the entries after it move up at the next RefreshHistory.
    return m_ini.WriteString("File", RecentKey(index), "");
}

std::string IniSettingsStore::SubtitleFolder() const {
    return m_ini.ReadString("File", "SubtitleFolder", "");
}

bool IniSettingsStore::StoreSubtitleFolder(const std::string& folder) {
    return m_ini.WriteString("File", "SubtitleFolder", folder);
}

const std::string& IniSettingsStore::LastError() const {
    return m_ini.LastError();
}

}  // namespace tle
