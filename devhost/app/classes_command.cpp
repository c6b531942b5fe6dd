#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/plugin.h"
#include "host/plugin_classes.h"

namespace devhost {

void ClassesCommand(const HostOptions& options, Arguments& arguments) {
  arguments.ExpectEnd();
  RunClient(options, [] {
    // A second entry would stop the plug-in when it dies, so the running one answers for its class.
    for (const CLSID& clsid : PluginClasses()) {
      const CZQStringW id = ATL::GuidToText(clsid);
      Require(clsid == CLSID_CStashbayEntry || The<Plugin>().Create<IUnknown>(clsid),
              id + L" cannot be created");
      console::Line(id + L" ok");
    }
  });
}

}  // namespace devhost
