// A drop target that lets only lists of files through to another.
#pragma once

#include <oleidl.h>

#include "atl/com_object.h"
#include "atl/dispatch.h"

struct IIEDropTargetSink : IUnknown {
  STDMETHOD(OnDrop)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) PURE;
};

class CIEDropTarget : public CComObjectRoot, public IDropTarget, public IProvideClassInfoImpl {
 public:
  COM_MAP(IDropTarget, IProvideClassInfo);

  // `inner` gives the feedback during the drag; `sink` takes the drop. Either may be null.
  explicit CIEDropTarget(IDropTarget* inner = nullptr, IIEDropTargetSink* sink = nullptr)
      : m_inner(inner), m_sink(sink) {}

  STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  STDMETHODIMP DragLeave() override;
  STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  bool m_accepts = false;
  const CComPtr<IDropTarget> m_inner;
  const CComPtr<IIEDropTargetSink> m_sink;
};
