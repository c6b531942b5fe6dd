/*
 * Runs the steps of the tour in the order of the table, all on one temporary home. The first
 * failure ends the tour.
 */
#include "devhost/app/tour.h"

#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/app/files.h"

namespace devhost {
namespace {

// The order matters, because steps build on what earlier ones left in the group: download needs
// the files of upload, revoke that of control, and link that of drop.
constexpr struct {
  LPCWSTR name;
  void (*run)(const Tour&);
} kSteps[] = {
    // clang-format off
    {L"upload", UploadStep},
    {L"download", DownloadStep},
    {L"folder", FolderStep},
    {L"control", ControlStep},
    {L"revoke", RevokeStep},
    {L"drop", DropStep},
    {L"link", LinkStep},
    {L"picture", PictureStep},
    {L"preview", PreviewStep},
    {L"fetch", FetchStep},
    {L"cloud", CloudStep},
    {L"disk", DiskStep},
    {L"doc", DocStep},
    // clang-format on
};

}  // namespace

void Tour::As(DWORD user, const std::function<void()>& work) const {
  // A copy, so that the change of user lasts for this one run.
  HostOptions member = options;
  member.user = user;
  RunClient(member, work);
}

void TourCommand(const HostOptions& options, Arguments& arguments) {
  arguments.ExpectEnd();
  const TempFolder folder;
  Tour tour{options, folder.Path() / L"files"};
  tour.options.home = folder.Path() / L"home";
  std::filesystem::create_directories(tour.files);

  for (const auto& step : kSteps) {
    try {
      step.run(tour);
    } catch (const Failure& failure) {
      // The step's name is put in front, as in "step link failed: the group does not have the
      // file".
      throw Failure{CZQStringW::Format(L"step %s failed: %s", step.name, failure.message)};
    }
    console::Line(CZQStringW(L"ok ") + step.name);
  }
}

}  // namespace devhost
