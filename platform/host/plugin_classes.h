// The ids under which the host creates the plug-in's classes.
#pragma once

#include "atl/guid.h"

// clang-format off
inline constexpr CLSID CLSID_DownloadGroupShareFileAdapter = ATL::Guid("C3C2F4DC-574D-475F-B584-EA48BFA18201");
inline constexpr CLSID CLSID_CDownloadMgr = ATL::Guid("CBAEB762-927C-41B5-B3C2-922F3E5BC3D9");
inline constexpr CLSID CLSID_CPxDownloaderBase = ATL::Guid("377A7631-9557-4F91-BF0B-4CA5839B749A");
inline constexpr CLSID CLSID_CPXDownloadWrapper = ATL::Guid("8A397BDD-EBBA-4750-840B-63EF7E252D91");
inline constexpr CLSID CLSID_CGroupSharePreViewer = ATL::Guid("329FB233-0DAB-495B-A278-5BC2F63BB187");
inline constexpr CLSID CLSID_CGroupFilePreviewerMgr = ATL::Guid("A2E91A3D-9050-4081-AC07-D721980532C4");
inline constexpr CLSID CLSID_CIEDataObject = ATL::Guid("ECF5CD34-3833-4B9B-9C8A-96683E0D7B13");
inline constexpr CLSID CLSID_CZQOleDataSource = ATL::Guid("2B647183-37B6-4EFE-9128-B4D30AD06C44");
inline constexpr CLSID CLSID_CIEDropTarget = ATL::Guid("D56CE035-E2AB-453C-9449-D6580728DCB7");
inline constexpr CLSID CLSID_CIEDropSource = ATL::Guid("03766B5E-BD09-44DB-8F92-510517AC2155");
inline constexpr CLSID CLSID_CStashbayEntry = ATL::Guid("B35FABC6-39CB-4388-9D61-38B4605CE61A");
inline constexpr CLSID CLSID_CStashbayExt = ATL::Guid("24ABBD35-D435-437C-86B4-8BCFE9624DA0");
inline constexpr CLSID CLSID_GroupShareHandler = ATL::Guid("242E4EB5-D51F-4801-9E15-E01F2EE4F4F3");
inline constexpr CLSID CLSID_CStashbayAppWin = ATL::Guid("600275DD-8EEB-4005-90EB-ACC1A663F9AC");
inline constexpr CLSID CLSID_cUploadHandler = ATL::Guid("25B99A59-6D76-476C-98BF-2F80FF7612F6");
inline constexpr CLSID CLSID_CNetStorageMgr = ATL::Guid("7245E028-56AF-4A2B-A7EC-6FE9CE466FD3");
inline constexpr CLSID CLSID_CDocMsgMgr = ATL::Guid("C0E70672-E70F-41BE-B1FD-07CA82617E08");
inline constexpr CLSID CLSID_CDMCtrl = ATL::Guid("AAEFA0CA-6875-44F1-A2DF-2C59B2A192C5");
inline constexpr CLSID CLSID_CGroupPicFileCtrlProxy = ATL::Guid("04CBAC3E-8CDF-4449-89CE-0474DF718B14");
inline constexpr CLSID CLSID_CGroupPictureDownloadTaskCtrl = ATL::Guid("CB9EC49F-D003-4301-BB0F-7854FCAEFA3B");
inline constexpr CLSID CLSID_CPXUploadWrapper = ATL::Guid("6DC4A8EE-E090-41FE-A130-DF138CBDABB0");
inline constexpr CLSID CLSID_CIEVrxWrapper = ATL::Guid("7EECB90B-94B7-4E29-956A-E337F3303C3E");
inline constexpr CLSID CLSID_CCirrumAppWin = ATL::Guid("8673F432-EBB9-41AD-B8D7-09B37A959AA5");
inline constexpr CLSID CLSID_CCirrumExt = ATL::Guid("DF50A470-34E6-4AA8-94CB-F8F678063A3E");
inline constexpr CLSID CLSID_CStashbayExt4GBKTip = ATL::Guid("2840B1F0-879F-489A-A980-2CBA70DBE0DA");
inline constexpr CLSID CLSID_CHttpDownloaderImpl = ATL::Guid("BC578D1B-74A0-4007-A438-1F5E45959BCF");
inline constexpr CLSID CLSID_CXQDownloaderImpl = ATL::Guid("282818C1-B953-4144-A2F5-BB82610345D2");
inline constexpr CLSID CLSID_CDownloadManager = ATL::Guid("F0100808-9988-41A8-9FD7-1F2FD4FC3DAF");
inline constexpr CLSID CLSID_CDownloadAssistantExt = ATL::Guid("F1075F3E-6DB3-4B6E-A7B0-195DF71F8C3E");
inline constexpr CLSID CLSID_CDownloadAssistantMgr = ATL::Guid("8F4841CC-741C-4798-8DF6-FF71BFA4EB56");
inline constexpr CLSID CLSID_CDownloadTaskTips = ATL::Guid("58E38B92-D656-4803-ACFF-F45DF76EA88A");
inline constexpr CLSID CLSID_CGroupFileTaskCtrl = ATL::Guid("0EE24682-00A6-4180-8277-10B97F8D11A4");
inline constexpr CLSID CLSID_CTaskCtrlHelper = ATL::Guid("52B336A5-DE78-4BE8-961B-379F3806F47D");
// clang-format on
