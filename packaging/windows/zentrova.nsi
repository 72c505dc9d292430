; The per-user installer: no administrator rights, the programs under
; %LOCALAPPDATA%\Programs\Zentrova, Start-menu entries, an uninstaller in Apps & features.
; makensis -DVERSION=2.5beta1 -DVERSION_NUMBER=2.5.0.0 -DSTAGE=folder -DICON=zentrova.ico
;          -DOUTFILE=setup.exe zentrova.nsi
; STAGE holds zentrova-cli.exe, README.md, LICENSE and the window programs
; zentrova.exe and zentrova-demo.exe where the build has them.
; 64-bit, as the programs are: it needs no 32-bit layer (WoW64) to run.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrova"
!define MENU_FOLDER "$SMPROGRAMS\Zentrova"

Name "Zentrova ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zentrova"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_NUMBER}"
VIFileVersion "${VERSION_NUMBER}"
VIAddVersionKey "ProductName" "Zentrova"
VIAddVersionKey "CompanyName" "Zentrova"
VIAddVersionKey "FileDescription" "Zentrova ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Zentrova developers, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!if /FileExists "${STAGE}\zentrova.exe"
    !define MUI_FINISHPAGE_RUN "$INSTDIR\zentrova.exe"
!endif
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Zentrova"
    SetOutPath "$INSTDIR"
    File "${STAGE}\zentrova-cli.exe"
    File "${STAGE}\README.md"
    File "${STAGE}\LICENSE"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "${MENU_FOLDER}"
!if /FileExists "${STAGE}\zentrova.exe"
    File "${STAGE}\zentrova.exe"
    CreateShortcut "${MENU_FOLDER}\Zentrova.lnk" "$INSTDIR\zentrova.exe"
!endif
!if /FileExists "${STAGE}\zentrova-demo.exe"
    File "${STAGE}\zentrova-demo.exe"
    CreateShortcut "${MENU_FOLDER}\Zentrova Demo.lnk" "$INSTDIR\zentrova-demo.exe"
!endif

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zentrova"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zentrova"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zentrova-cli.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "${MENU_FOLDER}\Zentrova.lnk"
    Delete "${MENU_FOLDER}\Zentrova Demo.lnk"
    RMDir "${MENU_FOLDER}"

    Delete "$INSTDIR\zentrova.exe"
    Delete "$INSTDIR\zentrova-demo.exe"
    Delete "$INSTDIR\zentrova-cli.exe"
    Delete "$INSTDIR\README.md"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\Uninstall.exe"
    ; Only if empty: files the user put there stay.
    RMDir "$INSTDIR"

    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
