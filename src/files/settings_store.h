#pragma once

#include <string>

#include "files/media_files.h"
#include "files/settings.h"

namespace tle {

class IniFile;

// The settings file as the editor uses it. The editor reads the settings once when it starts and
// works from its copy in memory; a load asks for the stored current subtitle and the keys edited
// by hand, and nothing that runs on a tick comes here. Every write replaces the
// file at once; a write that fails leaves the file as it was and LastError() holds the message for the user.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Every key of section "Setup" (LoadSettings).
    virtual Settings Load() const = 0;
    // The keys the user edits in the file by hand (ReadHandEditedKeys): read again at every load,
    // every resize while editing and when the settings window closes, so that an edit made while
    // the program runs takes effect.
    virtual void ReloadHandEditedKeys(Settings& settings) const = 0;
    // The keys the settings window writes, the current subtitle among them (SaveSettings).
    virtual bool Save(const Settings& settings) = 0;
    // The current subtitle as stored: every load starts from it.
    virtual int StoredSubCurr() const = 0;
    virtual bool StoreSubCurr(int subCurr) = 0;

    virtual WorkTotals ReadWorkTotals() const = 0;
    virtual bool StoreWorkTotals(const WorkTotals& totals) = 0;

    // The recent-files list with ADDFN (may be empty) on top, stored when it changed.
    virtual FileHistory RefreshHistory(const std::string& addFn) = 0;
    // Entry INDEX (1..6) of the list as stored, and emptying it.
    virtual std::string RecentFile(int index) const = 0;
    virtual bool ForgetRecentFile(int index) = 0;

    // The folder last chosen for the subtitles of films whose own folder cannot be written
    // (section "File", key "SubtitleFolder"); empty when none was. A store that keeps none
    // remembers nothing.
    virtual std::string SubtitleFolder() const { return {}; }
    virtual bool StoreSubtitleFolder(const std::string&) { return true; }

    virtual const std::string& LastError() const = 0;
};

// The store on the settings file itself.
class IniSettingsStore final : public SettingsStore {
public:
    explicit IniSettingsStore(IniFile& ini) : m_ini(ini) {}

    Settings Load() const override;
    void ReloadHandEditedKeys(Settings& settings) const override;
    bool Save(const Settings& settings) override;
    int StoredSubCurr() const override;
    bool StoreSubCurr(int subCurr) override;
    WorkTotals ReadWorkTotals() const override;
    bool StoreWorkTotals(const WorkTotals& totals) override;
    FileHistory RefreshHistory(const std::string& addFn) override;
    std::string RecentFile(int index) const override;
    bool ForgetRecentFile(int index) override;
    std::string SubtitleFolder() const override;
    bool StoreSubtitleFolder(const std::string& folder) override;
    const std::string& LastError() const override;

private:
    IniFile& m_ini;
};

}  // namespace tle
