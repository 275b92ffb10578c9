; Kovaplan for 64-bit Windows: a per-user installer, no administrator rights.
; makensis -DVERSION=x.y.z -DEXE=... -DLOADER=... -DICON=... -DLICENSE=... -DCOPYRIGHT=... -DOUTFILE=... kovaplan.nsi
Unicode true
Target amd64-unicode
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Kovaplan"
!define APP_ID "com.kovaplan.dose"
!define PUBLISHER "Kovaplan"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
; The Evergreen WebView2 Runtime's client key, per machine or per user.
!define WEBVIEW2_CLIENT "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_ADDRESS "https://developer.microsoft.com/microsoft-edge/webview2/"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
LicenseData "${LICENSE}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

Page license
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Sets the AppUserModelID of the shortcut $0 to $1 through its property
; store, so that the taskbar groups the running program with it.
!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010b-0000-0000-C000-000000000046}"
!define IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
!define PKEY_AppUserModel_ID "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
Function SetShortcutAppId
  System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r2) i .r9'
  ${If} $9 <> 0
    DetailPrint "Cannot open the shortcut to set its application identifier ($9)"
    Return
  ${EndIf}
  System::Call '$2->0(g "${IID_IPersistFile}", *p .r3) i .r9'
  System::Call '$3->5(w r0, i 2) i .r9'
  System::Call '$2->0(g "${IID_IPropertyStore}", *p .r4) i .r8'
  ${If} $8 = 0
    ; PROPERTYKEY { fmtid, pid } and PROPVARIANT { VT_LPWSTR, reserved, pointer }.
    System::Call '*(g "${PKEY_AppUserModel_ID}", i 5) p .r5'
    System::Call '*(&i2 31, &i2 0, &i2 0, &i2 0, w r1, p 0) p .r6'
    System::Call '$4->6(p r5, p r6) i .r9'
    System::Call '$4->7() i .r9'
    System::Call '$3->6(p 0, i 1) i .r9'
    System::Free $5
    System::Free $6
    System::Call '$4->2()'
  ${Else}
    DetailPrint "The shortcut has no property store ($8)"
  ${EndIf}
  System::Call '$3->2()'
  System::Call '$2->2()'
FunctionEnd

Function CheckWebView2Runtime
  SetRegView 64
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${WEBVIEW2_CLIENT}" "pv"
  ${If} $0 == ""
    ReadRegStr $0 HKCU "Software\${WEBVIEW2_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    DetailPrint "The Microsoft Edge WebView2 Runtime is missing; get it from ${WEBVIEW2_ADDRESS}"
    MessageBox MB_OK|MB_ICONINFORMATION "${PRODUCT} needs the Microsoft Edge WebView2 Runtime, which is missing on this computer.$\r$\n$\r$\nGet the Evergreen Runtime from ${WEBVIEW2_ADDRESS} and install it before you start ${PRODUCT}." /SD IDOK
  ${Else}
    DetailPrint "Microsoft Edge WebView2 Runtime $0 found"
  ${EndIf}
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "/oname=kovaplan.exe" "${EXE}"
  File "/oname=WebView2Loader.dll" "${LOADER}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kovaplan.exe" "" "$INSTDIR\kovaplan.exe" 0
  StrCpy $0 "$SMPROGRAMS\${PRODUCT}.lnk"
  StrCpy $1 "${APP_ID}"
  Call SetShortcutAppId

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kovaplan.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  Call CheckWebView2Runtime
SectionEnd

; The profile folder ($LOCALAPPDATA\${APP_ID}) holds the user's data and stays.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\kovaplan.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
