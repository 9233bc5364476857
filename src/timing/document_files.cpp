#include "timing/document_files.h"

namespace tle {

LoadResult LoadSubtitles(const LoadRequest& request, Document& doc, Timeline& timeline,
                         UserDialogs& dialogs) {
    const LoadResult result = SubtitleLoad(request, doc, dialogs);
    if (result.ok) FillWavSelectForMedia(timeline.WavSelect, doc.Subs, request.WsFileName);
    return result;
}

bool DocumentFiles::Load(int layer) {
    LoadRequest request = m_request;
    request.Layer = layer;
    request.Reload = true;  // the file was just written by us: the backup of the opened file stays
    request.SavedSubCurr = m_doc.SubCurr < 0 ? 0 : m_doc.SubCurr;
    m_lastLoad = LoadSubtitles(request, m_doc, m_timeline, m_dialogs);
    return m_lastLoad.ok;
}

}  // namespace tle
