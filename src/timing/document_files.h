#pragma once

#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "timing/timeline.h"
#include "timing/timing_state.h"

namespace tle {

// Reads the subtitle file (SubtitleLoad) and, when it loaded, builds the timeline index over the
// media's points: what opening a media, the reloads and the command line run.
LoadResult LoadSubtitles(const LoadRequest& request, Document& doc, Timeline& timeline, UserDialogs& dialogs);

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
    bool Rewrite() override { return m_writer.RewriteAsUtf8(); }
    bool Load(int layer) override;
    // What the last reload found: the layer field to show, or a failed load.
    const LoadResult& LastLoad() const { return m_lastLoad; }

private:
    Document& m_doc;
    Timeline& m_timeline;
    SubtitleWriter& m_writer;
    UserDialogs& m_dialogs;
    LoadRequest m_request;
    LoadResult m_lastLoad;
};

}  // namespace tle
