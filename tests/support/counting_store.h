/*
 * Wraps the ini-backed settings store so that a test can tell how often the settings are touched.
 * Calls are forwarded unchanged to the wrapped store, and all but the error query first raise one
 * of two public counters.
 */
#pragma once

#include "files/ini_file.h"
#include "files/settings_store.h"

namespace tle::test {

// The settings file, with every read and write the editor makes of it counted.
class CountingStore final : public SettingsStore {
public:
    explicit CountingStore(IniFile& ini) : m_store(ini) {}

    // The comma operator counts first and then returns the store's result, so a call that fails is
    // counted too.
    Settings Load() const override { return ++reads, m_store.Load(); }
    void ReloadHandEditedKeys(Settings& settings) const override {
        ++reads;
        m_store.ReloadHandEditedKeys(settings);
    }
    bool Save(const Settings& settings) override { return ++writes, m_store.Save(settings); }
    int StoredSubCurr() const override { return ++reads, m_store.StoredSubCurr(); }
    bool StoreSubCurr(int subCurr) override { return ++writes, m_store.StoreSubCurr(subCurr); }
    WorkTotals ReadWorkTotals() const override { return ++reads, m_store.ReadWorkTotals(); }
    bool StoreWorkTotals(const WorkTotals& totals) override {
        return ++writes, m_store.StoreWorkTotals(totals);
    }
    // Counts as one read and no write, although it takes a file name to add and is not const.
    FileHistory RefreshHistory(const std::string& addFn) override {
        return ++reads, m_store.RefreshHistory(addFn);
    }
    std::string RecentFile(int index) const override { return ++reads, m_store.RecentFile(index); }
    bool ForgetRecentFile(int index) override { return ++writes, m_store.ForgetRecentFile(index); }
    std::string SubtitleFolder() const override { return ++reads, m_store.SubtitleFolder(); }
    bool StoreSubtitleFolder(const std::string& folder) override {
        return ++writes, m_store.StoreSubtitleFolder(folder);
    }
    // Left uncounted, so asking for the error text does not change Accesses().
    const std::string& LastError() const override { return m_store.LastError(); }

    int Accesses() const { return reads + writes; }

    // Mutable because the const overrides raise it.
    mutable int reads = 0;
    int writes = 0;

private:
    IniSettingsStore m_store;
};

}  // namespace tle::test
