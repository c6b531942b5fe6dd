/*
 * Keeps bags of data by key in one file per item. Opening an item decodes its whole file into
 * memory, reads and writes work on that copy, and nothing reaches the disk until Commit.
 */
#include "devhost/services/storage.h"

#include "devhost/libs/bag_codec.h"
#include "devhost/libs/bags.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"

namespace devhost {
namespace {

class Item : public CComObjectRoot, public IZQStorageItem {
 public:
  COM_MAP(IZQStorageItem);

  // A file that is missing or damaged reads as empty.
  explicit Item(const std::filesystem::path& file)
      : m_file(file), m_bags(DecodeBag(ReadWholeFile(file).value_or("")).Clone()) {}

  STDMETHODIMP ReadAt(UINT index, IZQData** data) override {
    const Members& bags = MembersOf(m_bags);
    // An index past the end yields a new empty bag, not an error.
    if (index >= bags.size()) return Bag::Create().HandOut(data);
    return m_bags.Get()->GetBag(std::next(bags.begin(), index)->first.c_str(), data);
  }
  STDMETHODIMP Read(LPCWSTR key, IZQData** data) override {
    return m_bags.Get()->GetBag(Util::Convert::Utf8FromWS(key).c_str(), data);
  }
  STDMETHODIMP Write(LPCWSTR key, IZQData* data) override {
    return m_bags.Get()->SetBag(Util::Convert::Utf8FromWS(key).c_str(), data);
  }
  STDMETHODIMP Commit(DWORD) override {
    // The fault is tested first, so a commit that is made to fail leaves the file as it was.
    return !Fails("storage.commit") && SaveWholeFile(m_file, EncodeBag(m_bags)) ? S_OK : E_FAIL;
  }

 private:
  const std::filesystem::path m_file;
  const Bag m_bags;
};

}  // namespace

STDMETHODIMP Storage::OpenItem(LPCWSTR category, LPCWSTR name, IZQStorageItem** item) {
  if (Fails("storage.open")) return E_FAIL;
  const std::filesystem::path fileName = CZQStringW::Format(L"%s.%s", category, name).View();
  CComPtr<IZQStorageItem>& open = m_items[fileName];
  // Later opens share the first one's object, and so see its writes even before they are
  // committed.
  if (!open) open = Make<Item>(Host::Current().UserFolder(L"storage") / fileName);
  return open.CopyTo(item);
}

}  // namespace devhost
