// The DLL as a COM server, and the plug-in's start and stop.
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

// Loads the plug-in's DLL into the simulated host and checks what its class objects refuse, what
// keeps it loaded and how it announces its start. Logging in loads the library but does not start
// the plug-in, so a test that wants the announcement calls Start itself. Class objects are fetched
// through the library's own export, and CanUnload tells whether anything still holds the module.
class ModuleTest : public HostTest {
 protected:
  void OnLogIn() override { ASSERT_EQ(The<Plugin>().Load(), S_OK); }

  static HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return FindExport<decltype(DllGetClassObject)>(The<Plugin>().Library(), "DllGetClassObject")(
        clsid, iid, out);
  }
};

struct StartupListener : Listener<IPluginStartupExt> {
  STDMETHODIMP OnPluginStartup(LPCWSTR name) override {
    names.emplace_back(FromBstr(name));
    // The failure is deliberate: Start must return S_OK even so.
    return E_FAIL;
  }

  std::vector<CZQStringW> names;
};

TEST_F(ModuleTest, RefusesWhatItDoesNotServe) {
  // Starts as a non-null value, so that the null check below proves that the refusal cleared it.
  void* out = this;
  EXPECT_HR(GetClassObject(CLSID_CStashbayEntry, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_HR(GetClassObject(IID_IStream, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_HR(GetClassObject(CLSID_CStashbayEntry, IID_IStream, &out), E_NOINTERFACE);

  const HMODULE library = The<Plugin>().Library();
  EXPECT_HR(CreateFromLibrary(library, CLSID_CStashbayEntry, nullptr, IID_IStream, &out),
            E_NOINTERFACE);
  // Asks for IUnknown, the one interface COM allows when aggregating, so that the outer object is
  // the sole reason for the refusal.
  EXPECT_HR(CreateFromLibrary(library, CLSID_CStashbayEntry, &The<Core>(), IID_IUnknown, &out),
            CLASS_E_NOAGGREGATION);
  EXPECT_TRUE(The<Plugin>().CanUnload());
}

TEST_F(ModuleTest, StaysLoadedForObjectsFactoriesAndLocks) {
  auto entry = The<Plugin>().Create<IZQPluginEntry>(CLSID_CStashbayEntry);
  EXPECT_FALSE(The<Plugin>().CanUnload());
  entry.Reset();
  EXPECT_TRUE(The<Plugin>().CanUnload());

  // The order matters: the lock taken in the first round outlives its factory and is given back in
  // the second, where the factory alone holds the module until its release.
  for (const BOOL lock : {TRUE, FALSE}) {
    CComPtr<IClassFactory> factory;
    GetClassObject(CLSID_CIEDropSource, IID_IClassFactory, factory.PutVoid());
    factory->LockServer(lock);
    EXPECT_FALSE(The<Plugin>().CanUnload());
    factory.Reset();
    EXPECT_EQ(The<Plugin>().CanUnload(), !lock);
  }
}

TEST_F(ModuleTest, MissingTypeInformationIsAnError) {
  const auto entry = The<Plugin>().Create<IZQPluginEntry>(CLSID_CStashbayEntry);
  CComPtr<ITypeInfo> info;
  // Index 1 is out of range whatever is installed; index 0 is valid and fails for want of the type
  // information.
  EXPECT_HR(entry->GetTypeInfo(1, 0, info.Put()), DISP_E_BADINDEX);
  EXPECT_HRESULT_FAILED(entry->GetTypeInfo(0, 0, info.Put()));
  EXPECT_HRESULT_FAILED(Query<IProvideClassInfo>(entry)->GetClassInfo(info.Put()));
  EXPECT_HR(entry->OnPluginStartup(nullptr, 0), S_OK);
}

TEST_F(ModuleTest, AnnouncesItsNameToThoseWhoSupportTheMethod) {
  const auto interested = Make<StartupListener>();
  const auto other = Make<StartupListener>();
  // Registered for the same interface and ahead of the other, but without the startup method among
  // its supported names, so it must not be called.
  The<Core>().AddExtension(IID_IPluginStartupExt, other, {L"OnPluginShutdown"});
  The<Core>().AddExtension(IID_IPluginStartupExt, interested, {L"OnPluginStartup"});

  ASSERT_EQ(The<Plugin>().Start(), S_OK);

  EXPECT_THAT(interested->names, ElementsAre(L"Stashbay"));
  EXPECT_THAT(other->names, IsEmpty());
}

}  // namespace
