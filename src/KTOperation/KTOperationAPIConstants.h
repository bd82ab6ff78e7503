// The vocabulary of usage reports: action numbers, window and view values and
// the function numbers the report service counts by. The values are fixed.
#pragma once

#include <QString>

// The report endpoint: the main bundle's Info.plist value "KTOperationAPIURL"
// (a complete http or https URL whose path is "/operation"); empty when the
// value is missing or not such a URL, and then no report is sent.
QString kOperationAPIURL();

extern const QString kClickActionID;  // "0001"
extern const QString kLaunchActionID; // "1000"
extern const QString kFinishActionID; // "1100"
extern const QString kErrorActionID;  // "9999"

extern const QString kOperationAPIActiveWindowAddressBook; // "001"
extern const QString kOperationAPIActiveWindowDesign;      // "002"
extern const QString kOperationAPIActiveWindowOther;       // "003"
extern const QString kOperationAPIActiveCardView;          // "001"
extern const QString kOperationAPIActiveListView;          // "002"

extern const QString kTemplateSelectorWhitePaperOption1; // "白紙デザイン"

#define KT_OPERATION_FUNCTION_NUMBERS(X)                                                          \
    X(kLaunchStartPanelFunctionNo, "EX-0001-10")                                                 \
    X(kStartPanelAddressBookFunctionNo, "EX-0001-11")                                            \
    X(kStartPanelPrintFunctionNo, "EX-0001-12")                                                  \
    X(kStartPanelPrintOrderFunctionNo, "EX-0001-13")                                             \
    X(kLaunchAddressBookFunctionNo, "EX-0001-20")                                                \
    X(kLaunchPrintFunctionNo, "EX-0001-21")                                                      \
    X(kFinishAddressBookFunctionNo, "EX-0002-10")                                                \
    X(kFinishPrintFunctionNo, "EX-0002-20")                                                      \
    X(kFinishVarnoFunctionNo, "EX-0002-30")                                                      \
    X(kErrorCrashFunctionNo, "EX-0003")                                                          \
    X(kVarnoFromFunctionNo, "M1-0001")                                                           \
    X(kVarnoApplicationUpdateFunctionNo, "M1-0002")                                              \
    X(kVarnoDictionaryUpdateFunctionNo, "M1-0003")                                               \
    X(kFileNewFunctionNo, "M2-0001")                                                             \
    X(kFileOpenFunctionNo, "M2-0002")                                                            \
    X(kFileRecentFunctionNo, "M2-0003")                                                          \
    X(kFileRevertVersionFunctionNo, "M2-0004")                                                   \
    X(kEditSearchFunctionNo, "M3-0001")                                                          \
    X(kEditSearchWithConditionFunctionNo, "M3-0002")                                             \
    X(kEditPerformGaijiFunctionNo, "M3-0003")                                                    \
    X(kEditPerformNameDictFunctionNo, "M3-0004")                                                 \
    X(kDisplayStampFunctionNo, "M4-0001")                                                        \
    X(kDisplayRulerFunctionNo, "M4-0002")                                                        \
    X(kDisplaySortFunctionNo, "M4-0003")                                                         \
    X(kDisplayCustomizeToolbarFunctionNo, "M4-0004")                                             \
    X(kDisplayOptionFunctionNo, "M4-0005")                                                       \
    X(kBringToFullFrontFunctionNo, "M5-0001")                                                    \
    X(kBringToFrontFunctionNo, "M5-0002")                                                        \
    X(kSendToBackFunctionNo, "M5-0003")                                                          \
    X(kSendToFullBackFunctionNo, "M5-0004")                                                      \
    X(kLineUpAlignleftFunctionNo, "M5-0005")                                                     \
    X(kLineUpAlignVerticalCenterFunctionNo, "M5-0006")                                           \
    X(kLineUpAlignRightFunctionNo, "M5-0007")                                                    \
    X(kLineUpAlignVerticalJustifyFunctionNo, "M5-0008")                                          \
    X(kLineUpAlignUpFunctionNo, "M5-0009")                                                       \
    X(kLineUpAlignHorizontalCenterFunctionNo, "M5-0010")                                         \
    X(kLineUpAlignDownFunctionNo, "M5-0011")                                                     \
    X(kLineUpAlignHorizontalJustifyFunctionNo, "M5-0012")                                        \
    X(kMoveToLeftFunctionNo, "M5-0013")                                                          \
    X(kMoveToVerticalCenterFunctionNo, "M5-0014")                                                \
    X(kMoveToRightFunctionNo, "M5-0015")                                                         \
    X(kMoveToUpFunctionNo, "M5-0016")                                                            \
    X(kMoveToHorizontalCenterFunctionNo, "M5-0017")                                              \
    X(kMoveToDownFunctionNo, "M5-0018")                                                          \
    X(kClickFlipVerticalFunctionNo, "M5-0019")                                                   \
    X(kClickFlipHorizontalFunctionNo, "M5-0020")                                                 \
    X(kUpItemFunctionNo, "M5-0021")                                                              \
    X(kDownItemFunctionNo, "M5-0022")                                                            \
    X(kPositionLockFunctionNo, "M5-0023")                                                        \
    X(kPositionUnLockFunctionNo, "M5-0024")                                                      \
    X(kPositionCreateGroupFunctionNo, "M5-0025")                                                 \
    X(kPositionRemoveGroupFunctionNo, "M5-0026")                                                 \
    X(kDesignCharFunctionNo, "M6-0001")                                                          \
    X(kDesignVarnoPostCodeFunctionNo, "M6-0002")                                                 \
    X(kDesignVarnoAddressFunctionNo, "M6-0003")                                                  \
    X(kDesignVarnoNameFunctionNo, "M6-0004")                                                     \
    X(kDesignVarnoCustomerBarcodeFunctionNo, "M6-0005")                                          \
    X(kDesignSenderPostCodeFunctionNo, "M6-0006")                                                \
    X(kDesignSenderAddressFunctionNo, "M6-0007")                                                 \
    X(kDesignShapeLineFunctionNo, "M6-0008")                                                     \
    X(kDesignShapeRectangleFunctionNo, "M6-0009")                                                \
    X(kDesignShapeRoundedRectangleFunctionNo, "M6-0010")                                         \
    X(kDesignShapePolygonFunctionNo, "M6-0011")                                                  \
    X(kDesignShapeCircleFunctionNo, "M6-0012")                                                   \
    X(kDesignShapeAllowFunctionNo, "M6-0013")                                                    \
    X(kDesignShapeCircleBalloonFunctionNo, "M6-0014")                                            \
    X(kDesignShapeRoundedRectangleBalloonFunctionNo, "M6-0015")                                  \
    X(kDesignShapeStarFunctionNo, "M6-0016")                                                     \
    X(kDesignShapeBezierFunctionNo, "M6-0017")                                                   \
    X(kDesignImageFunctionNo, "M6-0018")                                                         \
    X(kDesignHandwritingPenFunctionNo, "M6-0023")                                                \
    X(kDesignCollageFunctionNo, "M6-0024")                                                       \
    X(kDesignQRCodeFunctionNo, "M6-0019")                                                        \
    X(kDesignDateFunctionNo, "M6-0020")                                                          \
    X(kDesignSubItemFunctionNo, "M6-0021")                                                       \
    X(kDesignKorokoroFunctionNo, "M6-0022")                                                      \
    X(kAddressBookChangeAddressHomeFunctionNo, "M7-0001")                                        \
    X(kAddressBookChangeAddressOfficeFunctionNo, "M7-0002")                                      \
    X(kAddressBookChangeAddressEtcFunctionNo, "M7-0003")                                         \
    X(kAddressBookExchangeHomeToOfficeFunctionNo, "M7-0004")                                     \
    X(kAddressBookExchangeOfficeToEtcFunctionNo, "M7-0005")                                      \
    X(kAddressBookExchangeEtcToHomeFunctionNo, "M7-0006")                                        \
    X(kAddressBookCheckMarkOnFunctionNo, "M7-0007")                                              \
    X(kAddressBookCheckMarkOffFunctionNo, "M7-0008")                                             \
    X(kAddressBookPrintStatusPrintFunctionNo, "M7-0009")                                         \
    X(kAddressBookPrintStatusNotPrintFunctionNo, "M7-0010")                                      \
    X(kAddressBookPrintStatusPrintedFunctionNo, "M7-0011")                                       \
    X(kAddressBookOldAddressFunctionNo, "M7-0012")                                               \
    X(kAddressBookSynchronizeContactFunctionNo, "M7-0013")                                       \
    X(kHelpVarnoFunctionNo, "M8-0001")                                                           \
    X(kHelpQuickHelpFunctionNo, "M8-0002")                                                       \
    X(kHelpQuickStartFunctionNo, "M8-0003")                                                      \
    X(kHelpSuportPageFunctionNo, "M8-0004")                                                      \
    X(kHelpVoxulonFunctionNo, "M8-0005")                                                         \
    X(kTemplateSelectorFunctionNo, "TS-0001")                                                    \
    X(kTemplatePhotoAllFunctionNo, "TS-0002")                                                    \
    X(kTemplateHasPhotoFunctionNo, "TS-0003")                                                    \
    X(kTemplateNoPhotoFunctionNo, "TS-0004")                                                     \
    X(kTemplateKeywordFunctionNo, "TS-0005")                                                     \
    X(kAddressBookWindowAddVarnoFunctionNo, "J1-0001")                                           \
    X(kAddressBookWindowAddFolderFunctionNo, "J1-0002")                                          \
    X(kAddressBookWindowAddTagFunctionNo, "J1-0003")                                             \
    X(kAddressBookWindowAddSmartGroupFunctionNo, "J1-0004")                                      \
    X(kAddressBookWindowPrintPrintingFunctionNo, "J2-0001")                                      \
    X(kAddressBookWindowPrintAddressBookPrintingFunctionNo, "J2-0002")                           \
    X(kAddressBookWindowPAddressBookPrintExecuteFunctionNo, "J2-0003")                           \
    X(kAddressBookWindowSynchronizeAddressBookFunctionNo, "J3-0001")                             \
    X(kAddressBookWindowSynchronizeOldAddressFunctionNo, "J3-0002")                              \
    X(kAddressBookWindowOtherAddressBookimportDocumentFunctionNo, "J4-0001")                     \
    X(kAddressBookWindowOtherAddressBookExportDocumentFunctionNo, "J4-0002")                     \
    X(kAddressBookWindowInputSupportPerformGaijiFunctionNo, "J5-0001")                           \
    X(kAddressBookWindowInputSupportPerformNameDictFunctionNo, "J5-0002")                        \
    X(kAddressBookWindowShareMailFunctionNo, "J6-0001")                                          \
    X(kAddressBookWindowShareMessageFunctionNo, "J6-0002")                                       \
    X(kAddressBookWindowSortOfficeFunctionNo, "J7-0001")                                         \
    X(kAddressBookWindowSortPhoneticFunctionNo, "J7-0002")                                       \
    X(kAddressBookWindowSortOfficeNameFunctionNo, "J7-0003")                                     \
    X(kAddressBookWindowSortPrefecturesFunctionNo, "J7-0004")                                    \
    X(kAddressBookWindowDisplayVarnoListFunctionNo, "J7-0005")                                   \
    X(kAddressBookWindowDisplayVarnoDetailFunctionNo, "J7-0006")                                 \
    X(kAddressBookWindowSearchWidthConditionFunctionNo, "J8-0001")                               \
    X(kAddressBookWindowSearchFunctionNo, "J9-0001")                                             \
    X(kAddressBookWindowVarnoListInfoFunctionNo, "JA-0001")                                      \
    X(kAddressBookWindowVarnoListGreetingHistoryFunctionNo, "JA-0002")                           \
    X(kAddressBookWindowVarnoListGiftFunctionNo, "JA-0003")                                      \
    X(kAddressBookWindowVarnoDetailInfoFunctionNo, "JB-0001")                                    \
    X(kAddressBookWindowVarnoDetailGreetingHistoryFunctionNo, "JB-0002")                         \
    X(kAddressBookWindowVarnoDetailGiftFunctionNo, "JB-0003")                                    \
    X(kAddressBookWindowVarnoListPrintFunctionNo, "JC-0001")                                     \
    X(kAddressBookWindowVarnoListNotPrintFunctionNo, "JC-0002")                                  \
    X(kAddressBookWindowVarnoListPrintedFunctionNo, "JC-0003")                                   \
    X(kAddressBookWindowVarnoDetailPrintFunctionNo, "JC-0004")                                   \
    X(kAddressBookWindowVarnoDetailNotPrintFunctionNo, "JC-0005")                                \
    X(kAddressBookWindowVarnoDetailPrintedFunctionNo, "JC-0006")                                 \
    X(kAddressBookWindowDisplayOptionFunctionNo, "JD-0001")                                      \
    X(kDesignWindowDisplayRulerFunctionNo, "I1-0001")                                            \
    X(kDesignWindowDisplayPrintAreaFunctionNo, "I1-0002")                                        \
    X(kDesignWindowNewCreateFunctionNo, "I3-0001")                                               \
    X(kDesignWindowPrintOneFunctionNo, "I4-0001")                                                \
    X(kDesignWindowPrintAllFunctionNo, "I4-0002")                                                \
    X(kDesignWindowPrintonePrintingFunctionNo, "I4-0003")                                        \
    X(kDesignWindowPrintHomeFunctionNo, "I4-0004")                                               \
    X(kDesignWindowPrintOrderFunctionNo, "I4-0005")                                              \
    X(kDesignWindowPrintHomePrintingFunctionNo, "I4-0006")                                       \
    X(kDesignWindowTextCharItemFunctionNo, "I5-0001")                                            \
    X(kDesignWindowTextSegmentItemFunctionNo, "I5-0002")                                         \
    X(kDesignWindowTextDateItemFunctionNo, "I5-0003")                                            \
    X(kDesignWindowTextVarnoZIPFunctionNo, "I5-0004")                                            \
    X(kDesignWindowTextVarnoAddressFunctionNo, "I5-0005")                                        \
    X(kDesignWindowTextVarnoOfficeNameFunctionNo, "I5-0006")                                     \
    X(kDesignWindowTextVarnoCustomerBarcodeFunctionNo, "I5-0007")                                \
    X(kDesignWindowTextFromZIPFunctionNo, "I5-0008")                                             \
    X(kDesignWindowTextFromAddressNameFunctionNo, "I5-0009")                                     \
    X(kDesignWindowTextTemplateFunctionNo, "I5-0010")                                            \
    X(kDesignWindowTextTemplateSelectFunctionNo, "I5-0011")                                      \
    X(kDesignWindowStampFunctionNo, "I6-0001")                                                   \
    X(kDesignWindowStampSelectMaterialFunctionNo, "I6-0002")                                     \
    X(kDesignWindowAddPhotoFunctionNo, "I7-0001")                                                \
    X(kDesignWindowCollageFunctionNo, "I7-0002")                                                 \
    X(kDesignWindowHandwritingPenFunctionNo, "IG-0001")                                          \
    X(kDesignWindowMaskHUDPanelPhotoSelectFunctionNo, "IG-0001")                                 \
    X(kDesignWindowShapeLineFunctionNo, "I8-0001")                                               \
    X(kDesignWindowShapeRectangleFunctionNo, "I8-0002")                                          \
    X(kDesignWindowShapeRoundedRectangleFunctionNo, "I8-0003")                                   \
    X(kDesignWindowShapePolygonFunctionNo, "I8-0004")                                            \
    X(kDesignWindowShapeCircleFunctionNo, "I8-0005")                                             \
    X(kDesignWindowShapeArrowFunctionNo, "I8-0006")                                              \
    X(kDesignWindowShapeCircleBalloonFunctionNo, "I8-0007")                                      \
    X(kDesignWindowShapeRoundedRectangleBalloonFunctionNo, "I8-0008")                            \
    X(kDesignWindowShapeStarFunctionNo, "I8-0009")                                               \
    X(kDesignWindowShapeBezierFunctionNo, "I8-0010")                                             \
    X(kDesignWindowMoveFullFrontFunctionNo, "I9-0001")                                           \
    X(kDesignWindowMoveFullBackFunctionNo, "IA-0001")                                            \
    X(kDesignWindowAlignLeftFunctionNo, "IB-0001")                                               \
    X(kDesignWindowAlignHorizontalCenterFunctionNo, "IB-0002")                                   \
    X(kDesignWindowAlignRightFunctionNo, "IB-0003")                                              \
    X(kDesignWindowAlignHorizontalJustifyFunctionNo, "IB-0004")                                  \
    X(kDesignWindowAlignTopFunctionNo, "IB-0005")                                                \
    X(kDesignWindowAlignVerticalCenterFunctionNo, "IB-0006")                                     \
    X(kDesignWindowAlignBottomFunctionNo, "IB-0007")                                             \
    X(kDesignWindowAlignVerticalJustifyFunctionNo, "IB-0008")                                    \
    X(kDesignWindowShareMailFunctionNo, "IC-0001")                                               \
    X(kDesignWindowSharePhotoFunctionNo, "IC-0002")                                              \
    X(kDesignWindowKorokoroFunctionNo, "IF-0001")                                                \
    X(kKorokoroMaterialFunctionNo, "IF-0002")                                                    \
    X(kDesignWindowInspectorPrintoneFunctionNo, "IE-0001")                                       \
    X(kDesignWindowInspectorPrintFunctionNo, "IE-0002")                                          \
    X(kDesignWindowInspectorPrintOnePrintingFunctionNo, "IE-0003")                               \
    X(kDesignWindowInspectorPrintPrintingFunctionNo, "IE-0004")                                  \
    X(kDesignWindowMoveFrontFunctionNo, "IH-0001")                                               \
    X(kDesignWindowMoveBackFunctionNo, "II-0001")

#define KT_DECLARE_FUNCTION_NUMBER(name, value) extern const QString name;
KT_OPERATION_FUNCTION_NUMBERS(KT_DECLARE_FUNCTION_NUMBER)
#undef KT_DECLARE_FUNCTION_NUMBER
