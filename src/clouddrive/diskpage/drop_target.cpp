/*
 * Answers OLE's drag calls and accepts a drag if it carries a CF_HDROP list. DragEnter decides
 * that, and DragOver and Drop go by its answer. The inner target gives feedback, while the drop
 * itself goes to the sink alone.
 */
#include "clouddrive/diskpage/drop_target.h"

#include "frame/hostsdk/ole/data_source.h"

STDMETHODIMP CIEDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                      DWORD* effect) {
  FORMATETC files = GlobalFormat(CF_HDROP);
  m_accepts = data && data->QueryGetData(&files) == S_OK;
  if (m_accepts && m_inner) m_inner->DragEnter(data, keyState, point, effect);
  *effect = m_accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

STDMETHODIMP CIEDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  if (m_accepts && m_inner) m_inner->DragOver(keyState, point, effect);
  *effect = m_accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

STDMETHODIMP CIEDropTarget::DragLeave() {
  if (m_inner) m_inner->DragLeave();
  return S_OK;
}

STDMETHODIMP CIEDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  // A drag out of one of our own pages carries only a placeholder.
  if (Query<IDataObjectExtra>(data)) return S_OK;
  if (!m_accepts || !m_sink) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  m_sink->OnDrop(data, keyState, point, effect);
  // The inner target is not given the drop, so it is told that the drag has left, which ends what
  // DragEnter began there.
  return DragLeave();
}
