/*
 * Fills a host with its services, in an order that lets each one find what it needs while it is
 * constructed and while it shuts down. A service that calls another in its constructor has to come
 * after it. Because stopping and destroying run backwards, a service added earlier also outlives
 * those added later, which may therefore use it until their own end. The core, which Revokes needs
 * at construction, is not added here and so has to be in the host already.
 */
#include "devhost/services/standard_services.h"

#include "devhost/services/account.h"
#include "devhost/services/chat_commands.h"
#include "devhost/services/chat_sessions.h"
#include "devhost/services/chats.h"
#include "devhost/services/cloud_files.h"
#include "devhost/services/cloud_sdk/sdk_downloads.h"
#include "devhost/services/cloud_sdk/sdk_uploads.h"
#include "devhost/services/cloud_transfer.h"
#include "devhost/services/contacts.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/disk_client.h"
#include "devhost/services/documents.h"
#include "devhost/services/feeds.h"
#include "devhost/services/file_actions.h"
#include "devhost/services/group_share.h"
#include "devhost/services/groups.h"
#include "devhost/services/http/accelerator.h"
#include "devhost/services/http/http_job.h"
#include "devhost/services/http/http_server.h"
#include "devhost/services/http/p2p_downloader.h"
#include "devhost/services/input_box.h"
#include "devhost/services/installer.h"
#include "devhost/services/links.h"
#include "devhost/services/login_flow.h"
#include "devhost/services/messages.h"
#include "devhost/services/msg_decoder.h"
#include "devhost/services/online_docs.h"
#include "devhost/services/picture_viewer.h"
#include "devhost/services/pictures/rich_pictures.h"
#include "devhost/services/pictures/thumbnails.h"
#include "devhost/services/popup_tips.h"
#include "devhost/services/preview/preview_service.h"
#include "devhost/services/reports.h"
#include "devhost/services/requests.h"
#include "devhost/services/revokes.h"
#include "devhost/services/storage.h"
#include "devhost/services/transfer/group_file_server.h"
#include "devhost/services/transfer/resume_records.h"
#include "devhost/services/transfer/task_events.h"
#include "devhost/services/transfer/transfers.h"
#include "devhost/ui/desktop.h"

namespace devhost {

// They are stopped, and later destroyed, in the opposite order.
void AddStandardServices(Host& host) {
  host.Add<Account>();
  host.Add<Groups>();
  // GroupFileServer registers its servers here from its constructor, so this has to come first.
  host.Add<Requests>();
  // GroupSpace deletes bytes from this store when a file's last entry goes, and GroupFileServer
  // hands out its passes. Both come later in the list.
  host.Add<FileStore>();
  host.Add<GroupSpace>();
  // Its answers draw on Groups, Requests, FileStore and GroupSpace, so it follows all four.
  host.Add<GroupFileServer>();
  host.Add<Feeds>();
  host.Add<Hasher>();
  host.Add<Uploader>();
  host.Add<Downloader>();
  host.Add<ResumeRecords>();
  host.Add<TaskEvents>();
  host.Add<GroupShare>();
  host.Add<Storage>();
  host.Add<MsgDecoder>();
  host.Add<Reports>();
  host.Add<HttpThreads>();
  host.Add<HttpServer>();
  host.Add<Accelerator>();
  host.Add<P2PDownloader>();
  host.Add<SdkDownloads>();
  host.Add<SdkUploads>();
  host.Add<Desktop>();
  host.Add<Dialogs>();
  host.Add<Installer>();
  host.Add<PopupTips>();
  host.Add<Contacts>();
  host.Add<DiskClient>();
  host.Add<DataRoutes>();
  host.Add<ServerActions>();
  host.Add<InputBox>();
  host.Add<PictureViewer>();
  host.Add<Chats>();
  host.Add<ChatCommands>();
  host.Add<OnlineDocs>();
  host.Add<Messages>();
  // A completed revoke asks Messages to remove what was revoked, so Messages precedes it.
  host.Add<Revokes>();
  host.Add<FileActions>();
  host.Add<CloudTransfer>();
  host.Add<Thumbnails>();
  host.Add<RichPictures>();
  host.Add<PreviewService>();
  host.Add<LoginFlow>();
  host.Add<ChatSessions>();
  host.Add<Documents>();
  host.Add<FileViewer>();
}

}  // namespace devhost
