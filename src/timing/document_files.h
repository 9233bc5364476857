#pragma once

#include <optional>

#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "timing/timing_state.h"

namespace tle {

// The subtitle file of the open media as the timing engine writes and reads it again: the
// document's own writer and reader.
class DocumentFiles final : public SubtitleFiles {
public:
    // REQUEST describes the media's files as the last load was asked for; reloads reuse it.
    DocumentFiles(Document& doc, Timeline& timeline, SubtitleWriter& writer, UserDialogs& dialogs,
                  LoadRequest request)
        : m_doc(doc),
          m_timeline(timeline),
          m_writer(writer),
          m_dialogs(dialogs),
          m_request(std::move(request)) {}

    // A new media opened: later reloads read its files.
    void SetRequest(LoadRequest request) { m_request = std::move(request); }

    bool Save() override { return m_writer.SubtitleSave(); }
    bool Load(int layer) override;

    // What the last reload asked the editor to apply (the layer field, a failed open).
    const std::optional<LoadResult>& LastLoad() const { return m_last; }

private:
    Document& m_doc;
    Timeline& m_timeline;
    SubtitleWriter& m_writer;
    UserDialogs& m_dialogs;
    LoadRequest m_request;
    std::optional<LoadResult> m_last;
};

}  // namespace tle
