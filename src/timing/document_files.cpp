#include "timing/document_files.h"

namespace tle {

bool DocumentFiles::Load(int layer) {
    LoadRequest request = m_request;
    request.Layer = layer;
    request.Reload = true;  // the file was just written by us: the backup of the opened file stays
    request.SavedSubCurr = m_doc.SubCurr < 0 ? 0 : m_doc.SubCurr;
    m_last = SubtitleLoad(request, m_doc, m_timeline, m_dialogs);
    return m_last->ok;
}

}  // namespace tle
