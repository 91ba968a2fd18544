// The built-in navigation trees as definition texts and the navigation id
// table. The rows of these texts are the contract the pages, paths and help
// links rely on: change them only together with the golden dump of the
// tests (testdata/builtin_trees.dump). One record a line, fields in column
// order (TreeS first), "$" numbers hexadecimal.
#include "UZUD_181_TreeTables.h"

namespace {

// Closes a record with the TreeRecordSep character. It has to stay a literal of its own: a hex
// escape takes in every hex digit that follows it, so "\x02" written straight before "Basics" or
// "Files" would swallow the B and a, or the F. As separate literals the escape ends first and the
// compiler joins the pieces afterwards. The last record of each text carries it too, so one text
// can be put in front of another record without gluing the two together. Fields have no such
// guard: a ";" inside a caption or title would start the next column.
#define R "\x02"

// clang-format off
// Slot 0
const char* const Text_slot0 =
    "Product informations;;$00000000;$00000000;Basics Lng;Product informations; - Product;;;250;0;$800000;$800000;0;6;1;;10" R
    "Installer options;;$00000000;$00000000;Basics;Installer options;;;;250;0;$800000;$800000;0;5;6;;80;;;1" R
    "Updating modes;;$00000000;$00000000;Basics Lng;Package behaviour; - Updating modes;;;250;0;$800000;$800000;0;6;3;;30;80" R
    "Start conditions;;$00000000;$00000000;Basics Lng;Run-time checks; - Start conditions;;;250;0;$800000;$800000;0;6;4;;81;80" R
    "Support libraries;;$00000000;$00000000;Basics;Run-time checks; - Support libraries;;;250;0;$800000;$800000;0;5;16;;82;80" R
    "Languages mapping;;$00000000;$00000000;Basics;Installer options; - Languages mapping;;;250;0;$800000;$800000;0;5;23;;83;80" R
    "Uninstaller options;;$00000000;$00000000;Basics;Uninstaller options;;;;250;0;$800000;$800000;0;5;8;;90" R
    ;

// Slot 4
const char* const Text_slot4 =
    "Project;;$00000000;$00000000;Basics;Project informations; - Project;;;250;0;$800000;$800000;0;5;1;PRODUCTNOTES;1" R
    "Visual properties;;$00000000;$00000000;Basics;Project informations; - Visual properties;;;250;0;$800000;$800000;0;5;25;PRODUCTNOTES_THEME;2" R
    "Text;;$00000000;$00000000;Basics;Project informations; - Project Text;;;250;0;$800000;$800000;0;5;28;PRODUCTNOTES_TEXT;3" R
    "Groups structure;;$00000000;$00000000;Basics;Project informations; - Groups structure;;;250;0;$800000;$800000;0;5;26;PRODUCTNOTES_GROUPS;4" R
    ;

// Slot 6
const char* const Text_slot6 =
    "General use;;$00000000;300;VARS_General;Custom variables; - General use;;;250;0;$800000;$800000;$008000;5;13;;107" R
    "Expression;;$00000000;302;VARS_Expression;Custom variables; - Expression;;;250;0;$800000;$800000;$008000;5;11;;113" R
    "Conditional;;$00000000;;Blank;Custom variables; - Conditional variables;;;250;0;$800000;$800000;$000080;-1;0;;120;;;1" R
    "Single condition;;$00000000;301;VARS_Conditional;Custom variables; - Conditional (single mode);;;250;0;$800000;$800000;$008000;9;$0001000A;;121;120" R
    "Multiple conditions;;$00000000;301;VARS_Conditional;Custom variables; - Conditional (multiple mode);;;250;0;$800000;$800000;$008000;9;$0002000A;;122;120" R
    "Reading variables;;$00000000;;Blank;Custom variables; - Reading variables;;;250;0;$800000;$800000;$000080;-1;0;;108;;;1" R
    "FILES;;$00000000;303;VARS_Files;Custom variables; - Files reading variables;;;250;0;$800000;$800000;$000080;5;5;;111;108" R
    "INI files;;$00000000;304;VARS_IniEntries;Custom variables; - 'INI' files reading variables;;;250;0;$800000;$800000;$000080;5;4;;110;108" R
    "Registry;;$00000000;305;VARS_Registry;Custom variables; - Registry reading variables;;;250;0;$800000;$800000;$000080;5;3;;109;108" R
    "Internet URL;;$00000000;307;VARS_URL;Custom variables; - Internet URL reading variables;;;250;0;$800000;$800000;$000080;5;9;;112;108" R
    "CAB extracted files;;$00000000;308;VARS_CABVAR;Custom variables; - CAB extracted reading variables;;;250;0;$800000;$800000;$000080;5;17;;114;108" R
    "File resources;;$00000000;306;VARS_Resources;Custom variables; - File Resources;;;250;0;$800000;$800000;$000080;5;12;;113;108" R
    ;

// Slot 1
const char* const Text_slot1 =
    "General and default;;$00000000;$00000000;WizardPages;Installer form;-  General and default settings;;;252;0;0;0;0;8;0;DEFAULT;2" R
    "Global fonts;;$00000000;$00000000;WizardPages;Installer form;-  Global fonts;;;252;0;0;0;0;8;1;DEFAULT;3" R
    "Pages;;$00000000;$00000000;Blank;Installer pages;;;;195;0;0;0;0;-1;0;;7;;;1" R
    "XX1. Introduction;1. Introduction;$00000000;$00010000;WizardPages;Installer pages;-  1. Introduction;PAGE_INTR;PuPages;201;0;0;0;0;1;0;PAGE_INTR;9;7;;4" R
    "XX2. Read me;2. Read me;$00000000;$00010000;WizardPages;Installer pages;-  2. Read me informations;PAGE_READ;PuPages;202;0;0;0;0;1;1;PAGE_READ;10;7;;4" R
    "XX3. Copyright;3. Copyright;$00000000;$00010000;WizardPages;Installer pages;-  3. Copyright informations;PAGE_CPYR;PuPages;203;0;0;0;0;1;2;PAGE_CPYR;11;7;;4" R
    "XX4. Input fields;4. Input fields;$00000000;$00010000;WizardPages;Installer pages;-  4. User input fields;PAGE_USER;PuPages;204;0;0;0;0;1;3;PAGE_USER;12;7;;4" R
    "XX5. Setup types;5. Setup types;$00000000;$00010000;WizardPages;Installer pages;-  5. Setup types;PAGE_TYPS;PuPages;205;0;0;0;0;1;4;PAGE_TYPS;13;7;;4" R
    "XX6. Components selection;6. Components selection;$00000000;$00010000;WizardPages;Installer pages;-  6. Components selection;PAGE_CUST;PuPages;206;0;0;0;0;1;5;PAGE_CUST;14;7;;32" R
    "XX7. Generic selection;7. Generic selection;$00000000;$00010000;WizardPages;Installer pages;-  7. Generic selection;PAGE_SEL1;PuPages;207;0;0;0;0;1;6;PAGE_SEL1;15;7;;4" R
    "XX8. Generic options;8. Generic options;$00000000;$00010000;WizardPages;Installer pages;-  8. Generic options;PAGE_OPT1;PuPages;208;0;0;0;0;1;7;PAGE_OPT1;16;7;;4" R
    "XX9. Generic selection 2;9. Generic selection 2;$00000000;$00010000;WizardPages;Installer pages;-  9. Generic selection 2;PAGE_SEL2;PuPages;207;0;0;0;0;1;8;PAGE_SEL2;17;7;;4" R
    "XX10. Generic options 2;10. Generic options 2;$00000000;$00010000;WizardPages;Installer pages;-  10. Generic options 2;PAGE_OPT2;PuPages;208;0;0;0;0;1;9;PAGE_OPT2;18;7;;4" R
    "XX11. Target folder;11. Target folder;$00000000;$00010000;WizardPages;Installer pages;-  11. Target folder selection;PAGE_FLDR;PuPages;209;0;0;0;0;1;10;PAGE_FLDR;19;7;;4" R
    "XX12. Links options;12. Links options;$00000000;$00010000;WizardPages;Installer pages;-  12. Links options;PAGE_LNKO;PuPages;209;0;0;0;0;1;11;PAGE_LNKO;20;7;;4" R
    "XX13. Start menu;13. Start menu;$00000000;$00010000;WizardPages;Installer pages;-  13. Start menu folder selection;PAGE_SHRT;PuPages;210;0;0;0;0;1;12;PAGE_SHRT;21;7;;4" R
    "XX14. Generic selection 3;14. Generic selection 3;$00000000;$00010000;WizardPages;Installer pages;-  14. Generic selection 3;PAGE_SEL3;PuPages;207;0;0;0;0;1;13;PAGE_SEL3;22;7;;4" R
    "XX15. Generic options 3;15. Generic options 3;$00000000;$00010000;WizardPages;Installer pages;-  15. Generic options 3;PAGE_OPT3;PuPages;208;0;0;0;0;1;14;PAGE_OPT3;23;7;;4" R
    "XX16. Installation start;16. Installation start;$00000000;$00010000;WizardPages;Installer pages;-  16. Installation start;PAGE_INST;PuPages;211;0;0;0;0;1;15;PAGE_INST;24;7;;32" R
    "Temporary installation confirm;;$00000000;$00000000;WizardPages;Dialogs;-  Temporary installation confirm;DLGS;;471;0;0;0;0;2;20;DLG_CONFIRMTEMPINSTALLATION;191;24" R
    "Installation confirm;;$00000000;$00000000;WizardPages;Dialogs;-  Installation confirm;DLGS;;471;0;0;0;0;2;7;DLG_CONFIRMINSTALLATION;192;24" R
    "Installation cancel;;$00000000;$00000000;WizardPages;Dialogs;-  Installation cancel;DLGS;;452;0;0;0;0;2;2;DLG_CONFIRMSETUPCANCEL;193;24" R
    "XX17. Installation progress;17. Installation progress;$00000000;$00000000;WizardPages;Installer pages;-  17. Installation progress;PAGE_PRGR;PuPages;451;0;0;0;0;1;16;PAGE_PRGR;25;7;;4" R
    "XX18. End page;18. End page;$00000000;$00010000;WizardPages;Installer pages;-  18. End page;PAGE_SEND;PuPages;212;0;0;0;0;1;17;PAGE_SEND;26;7;;4" R
    ;

// Slot 7
const char* const Text_slot7 =
    "Backcloth;;;;WizardPages;Backcloth;;;;300;0;0;0;0;10;18;;22" R
    ;

// Slot 8
const char* const Text_slot8 =
    "Themes;;$00000000;$00000000;Basics;Installer form;-  Themes Gallery;Gallery\\Themes;;252;0;0;0;0;11;0;;1" R
    "Text;;$00000000;$00000000;Basics;Installer form;-  Text Gallery;Gallery\\Text;;252;0;0;0;0;11;27;;2" R
    "Groups;;$00000000;$00000000;Basics;Installer form;-  Groups Gallery;Gallery\\Groups;;252;0;0;0;0;11;24;;3" R
    "Examples;;$00000000;$00000000;Basics;Installer form;-  Examples Gallery;Examples;;252;0;0;0;0;11;29;;10" R
    ;

// Slot 11
const char* const Text_slot11 =
    "General;;$00000000;$00000000;WizardPages;Dialogs; -  General settings;DLGS;;252;0;0;0;0;2;0;DEFAULT;20" R
    "###DLGEXTSPreliminary questions;;$00000000;$00000000;Blank;Dialogs; -  Preliminary checks;;;414;0;0;0;0;-1;0;;22" R
    "Introduction;;$00000000;$00000000;WizardPages;Dialogs; -  Introduction;DLGS;;491;0;0;0;0;2;19;DLG_INTRO;221;22" R
    "Language selection;;$00000000;$00000000;WizardPages;Dialogs; -  Text language selection;DLGS;;470;0;0;0;0;2;14;DLG_TXTLNG;222;22" R
    "Preliminary checks;;$00000000;$00000000;Blank;Dialogs; -  Preliminary checks;;;414;0;0;0;0;-1;0;;23" R
    "Registry access error;;$00000000;$00000000;WizardPages;Dialogs; -  Registry access error;DLGS;;470;0;0;0;0;2;1;DLG_REGACCESS_ERROR;230;23" R
    "Administrator profile required;;$00000000;$00000000;WizardPages;Dialogs; -  Administrator profile required;DLGS;;470;0;0;0;0;2;1;DLG_ADMINACCESSREQ;231;23" R
    "###DLG64Invalid Windows' version;;$00000000;$00000000;WizardPages;Dialogs; -  Invalid Windows' version;DLGS;;470;0;0;0;0;2;1;DLG_OSVERSION_ERROR;233;23" R
    "Start condition 1 error;;$00000000;$00000000;WizardPages;Dialogs; -  Start condition 1 error;DLGS;;470;0;0;0;0;2;1;DLG_STARTCND_ERROR1;234;23" R
    "Start condition 2 error;;$00000000;$00000000;WizardPages;Dialogs; -  Start condition 2 error;DLGS;;470;0;0;0;0;2;1;DLG_STARTCND_ERROR2;235;23" R
    "Start condition 3 error;;$00000000;$00000000;WizardPages;Dialogs; -  Start condition 3 error;DLGS;;470;0;0;0;0;2;1;DLG_STARTCND_ERROR3;236;23" R
    "Update alerts;;$00000000;$00000000;Blank;Dialogs; -  Update alerts;;;411;0;0;0;0;-1;2;;24" R
    "Updating version alert;;$00000000;$00000000;WizardPages;Dialogs; -  Updating version alert;DLGS;;454;0;0;0;0;2;2;DLG_PRGFOUND_UPDATE;240;24" R
    "Updating version not found;;$00000000;$00000000;WizardPages;Dialogs; -  Updating version not found;DLGS;;456;0;0;0;0;2;1;DLG_PRGNOTFOUND_ABORT;241;24" R
    "Existing version alert (Exit);;$00000000;$00000000;WizardPages;Dialogs; -  Existing version alert (Exit);DLGS;;453;0;0;0;0;2;2;DLG_PRGFOUND_NOUPDATE;242;24" R
    "Existing version alert;;$00000000;$00000000;WizardPages;Dialogs; -  Existing version alert;DLGS;;454;0;0;0;0;2;1;DLG_PRGFOUND_NOTIFY;243;24" R
    "Incompatible version;;$00000000;$00000000;WizardPages;Dialogs; -  Incompatible version;DLGS;;455;0;0;0;0;2;1;DLG_PRGFOUND_ABORT;244;24" R
    "Existing 'Per machine' installation;;$00000000;$00000000;WizardPages;Dialogs; -  Existing 'Per machine' installation;DLGS;;455;0;0;0;0;2;1;DLG_PRGPERMACHINE_ABORT;245;24" R
    "'Per machine' profile deactivated;;$00000000;$00000000;WizardPages;Dialogs; -  'Per machine' profile deactivated;DLGS;;455;0;0;0;0;2;17;DLG_PRGPERMACHINE_DEACTIVATE;247;24" R
    "Pre-installation checks;;$00000000;$00000000;Blank;Dialogs; -  Pre-installation checks;;;412;0;0;0;0;-1;0;;25" R
    "Installation progress;;$00000000;$00000000;Blank;Dialogs; -  Installation progress;;;490;0;0;0;0;-1;0;;70" R
    "Next page error;;$00000000;$00000000;WizardPages;Dialogs; -  Next page error;DLGS;;491;0;0;0;0;2;1;DLG_PAGENEXTERR;701;70" R
    "Next disk required;;$00000000;$00000000;WizardPages;Dialogs; -  Next disk required;DLGS;;492;0;0;0;0;2;13;DLG_REQNEXTDISK;702;70" R
    "Installation confirm;;$00000000;$00000000;WizardPages;Dialogs; -  Installation confirm;DLGS;;471;0;0;0;0;2;7;DLG_CONFIRMINSTALLATION;711;70" R
    "Installation cancel;;$00000000;$00000000;WizardPages;Dialogs; -  Installation cancel;DLGS;;452;0;0;0;0;2;2;DLG_CONFIRMSETUPCANCEL;713;70" R
    "Installation-time errors;;$00000000;$00000000;Blank;Dialogs; -  Installation-time errors;;;413;0;0;0;0;-1;0;;26" R
    "Bad file name;;$00000000;$00000000;WizardPages;Dialogs; -  Bad file name;DLGS;;459;0;0;0;0;2;1;DLG_FILENAMEERROR;36;25" R
    "Owned folder;;$00000000;$00000000;WizardPages;Dialogs; -  Owned folder;DLGS;;457;0;0;0;0;2;1;DLG_OWNEDFOLDER;37;25" R
    "Product belonging to a different user;;$00000000;$00000000;WizardPages;Dialogs; -  Product belonging to a different user;DLGS;;457;0;0;0;0;2;1;DLG_OWNEDFOLDERDIFFUSER;38;25" R
    "Not enough space;;$00000000;$00000000;WizardPages;Dialogs; -  Not enough space;DLGS;;458;0;0;0;0;2;2;DLG_NOTENOUGHSPACE;39;25" R
    "File retrieving errors;;$00000000;$00000000;Blank;Dialogs; -  File retrieving errors;DLGS;;460;0;0;0;0;-1;0;;40;26" R
    "Corrupted or missing file;;$00000000;$00000000;WizardPages;Dialogs; -  Corrupted or missing file;DLGS;;460;0;0;0;0;2;5;DLG_FILECORRUPTED;41;40" R
    "Corrupted or missing required file;;$00000000;$00000000;WizardPages;Dialogs; -  Corrupted or missing required file;DLGS;;472;0;0;0;0;2;4;DLG_FILECORRUPTEDREQUIRED;42;40" R
    "Overwrite errors;;$00000000;$00000000;Blank;Dialogs; -  Overwrite errors;;;413;0;0;0;0;-1;0;;80;26" R
    "Older file;;$00000000;$00000000;WizardPages;Dialogs; -  Older file;DLGS;;464;0;0;0;0;2;3;DLG_FILEOLDER;48;80" R
    "Language version error;;$00000000;$00000000;WizardPages;Dialogs; -  Language version error;DLGS;;461;0;0;0;0;2;3;DLG_FILELANGUAGEDIFFERS;45;80" R
    "Write protected file;;$00000000;$00000000;WizardPages;Dialogs; -  Write protected file;DLGS;;462;0;0;0;0;2;3;DLG_FILEWRITEPROTECTED;46;80" R
    "File in use by Windows;;$00000000;$00000000;WizardPages;Dialogs; -  File in use by Windows;DLGS;;463;0;0;0;0;2;6;DLG_FILEUSEDBYWINDOWS;47;80" R
    "Write error;;$00000000;$00000000;WizardPages;Dialogs; -  Write error;DLGS;;466;0;0;0;0;2;6;DLG_FILEWRITEERROR;49;26" R
    "Disk full;;$00000000;$00000000;WizardPages;Dialogs; -  Disk full;DLGS;;467;0;0;0;0;2;1;DLG_DISKFULL;50;26" R
    "Out of memory;;$00000000;$00000000;WizardPages;Dialogs; -  Out of memory;DLGS;;468;0;0;0;0;2;1;DLG_OUTOFMEMORY;51;26" R
    "Access denied;;$00000000;$00000000;WizardPages;Dialogs; -  Access denied;DLGS;;465;0;0;0;0;2;6;DLG_ACCESSDENIED;52;26" R
    "Unrecoverable error;;$00000000;$00000000;WizardPages;Dialogs; -  Unrecoverable error;DLGS;;469;0;0;0;0;2;1;DLG_UNRECOVERABLEERROR;53;26" R
    "Download;;$00000000;$00000000;Blank;Dialogs; -  Download;;;490;0;0;0;0;-1;0;;72" R
    "Download introduction;;$00000000;$00000000;WizardPages;Dialogs; -  Download introduction;DLGS;;451;0;0;0;0;2;11;DLG_DOWNLOADINTRO;720;72" R
    "Download introduction (required);;$00000000;$00000000;WizardPages;Dialogs; -  Download introduction (required);DLGS;;451;0;0;0;0;2;12;DLG_DOWNLOADINTROREQUIRED;720;72" R
    "Download progress;;$00000000;$00000000;WizardPages;Dialogs; -  Download progress;DLGS;;451;0;0;0;0;2;8;DLG_DOWNLOAD;721;72" R
    "Download failed;;$00000000;$00000000;WizardPages;Dialogs; -  Download failed;DLGS;;471;0;0;0;0;2;5;DLG_URLERROR;732;72" R
    "Download failed (required);;$00000000;$00000000;WizardPages;Dialogs; -  Download failed (required);DLGS;;471;0;0;0;0;2;4;DLG_URLERRORREQUIRED;733;72" R
    "Exit messages;;$00000000;$00000000;Blank;Dialogs; -  Exit messages;;;412;0;0;0;0;-1;0;;100" R
    "Exit confirm;;$00000000;$00000000;WizardPages;Dialogs; -  Exit confirm;DLGS;;450;0;0;0;0;2;2;DLG_EXIT;101;100" R
    "Setup completed (silent mode);;$00000000;$00000000;WizardPages;Dialogs; -  Setup completed;DLGS;;469;0;0;0;0;2;9;DLG_SETUPCOMPLETED;102;100" R
    "Setup cancelled (silent mode);;$00000000;$00000000;WizardPages;Dialogs; -  Setup cancelled;DLGS;;469;0;0;0;0;2;10;DLG_SETUPCANCELLED;103;100" R
    "Reboot required;;$00000000;$00000000;WizardPages;Dialogs; -  Reboot required;DLGS;;469;0;0;0;0;2;2;DLG_REBOOTREQUIRED;104;100" R
    ;

// dlgexts
const char* const Text_dlgexts =
    "Remote extensions;;$00000000;$00000000;Blank;Dialogs; -  Remote extensions;;;500;0;0;0;0;-1;0;;500" R
    "Corrupted files;;$00000000;$00000000;WizardPages;Dialogs; -  Remote extensions corrupted;DLGS;;501;0;0;0;0;2;1;DLG_BADEXT;501;500" R
    "Invalid version;;$00000000;$00000000;WizardPages;Dialogs; -  Remote extensions invalid version;DLGS;;470;0;0;0;0;2;18;DLG_EXTINVALIDVER;502;500" R
    ;

// dlg64
const char* const Text_dlg64 =
    "64 bit Operating system required;;;;WizardPages;Dialogs; -  64 bit Operating System required;DLGS;;470;0;0;0;0;2;1;DLG_64BITREQUIRED;232;23" R
    ;

// Slot 2
const char* const Text_slot2 =
    "Basics;;$00000000;$00000000;WizardPages;Uninstaller form; -  Basics;;;802;0;0;$0;0;3;0;UNFORM_BASICS;52" R
    "Pages;;$00000000;$00000000;Blank;Uninstaller form;;;;0;0;0;$0;0;-1;0;;53;;;1" R
    "a. Custom introduction;;$00000000;$00000000;WizardPages;Uninstaller form; -  Custom introduction page;UPG1;;811;0;0;$0;0;3;1;UNFORM_PAGEA;54;53" R
    "b. Custom selection;;$00000000;$00000000;WizardPages;Uninstaller form; -  Custom selection page;UPG2;;812;0;0;$0;0;3;2;UNFORM_PAGEB;55;53" R
    "c. Uninstallation start;;$00000000;$00000000;WizardPages;Uninstaller form; -  Uninstallation start page;UPG3;;813;0;0;$0;0;3;3;UNFORM_PAGEC;56;53" R
    "d. Uninstallation progress;;$00000000;$00000000;WizardPages;Uninstaller form; -  Uninstallation progress page;UPG4;;813;0;0;$0;0;3;6;UNFORM_PAGED;56;53" R
    ;

// Slot 12
const char* const Text_slot12 =
    "Uninstallation start;;$00000000;$00000000;WizardPages;Uninstaller form; -  Uninstallation start confirm;;;801;0;0;$0;0;3;4;DLGSTART;58" R
    "Uninstallation cancel;;$00000000;$00000000;WizardPages;Uninstaller form; -  Uninstallation cancel confirm;;;801;0;0;$0;0;3;5;DLGCANCEL;59" R
    "Remove shared file;;$00000000;$00000000;WizardPages;Uninstaller form; -  Remove shared file confirm;;;801;0;0;$0;0;3;7;DLGDLLREMOVE;61" R
    "Removal error (file);;$00000000;$00000000;WizardPages;Uninstaller form; -  File removal error dialog;;;801;0;0;$0;0;3;8;DLGERRREMOVE;62" R
    "Removal error (registry);;$00000000;$00000000;WizardPages;Uninstaller form; -  Registry entry removal error dialog;;;801;0;0;$0;0;3;9;DLGERRREMOVEREG;63" R
    "Reboot;;$00000000;$00000000;WizardPages;Uninstaller form; -  Reboot system;;;801;0;0;$0;0;3;11;DLGREBOOT;64" R
    ;

// Slot 3
const char* const Text_slot3 =
    "Unpacker form;;;;Unpack form;Unpacker form;;;;900;0;0;$008000;0;-1;0;;50" R
    ;

// Slot 9
const char* const Text_slot9 =
    "Package type [Full];;;$00000000;Basics;Package type; - All files included;;;250;0;$800000;$800000;0;5;2;PACKAGETYPE;20;;;1" R
    "Single file installer;;$00000100;$00000000;Basics;'All files included' -;Single output;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;18;OUTFILES_SINGLE;91;20" R
    "Splitted installer;;$00030100;$00000000;Basics;'All files included' -;Splitted output;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;19;OUTFILES_SPLIT;92;20" R
    "CD Image output;;$00020100;$00000000;Basics;'All files included' -;CD Image output;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;20;OUTFILES_CDIMAGE;93;20" R
    "Additional cabinets;;;$00000000;Basics;'All files included' -;Additional cabinets;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;22;OUFILES_ADDCABS;94;20" R
    ;

// out_fullremote
const char* const Text_out_fullremote =
    "Package type [Full + remote];;;$00000000;Basics;Package type; - All files included and remotes allowed;;;250;0;$800000;$800000;0;5;2;PACKAGETYPE_FULLEXT;20;;;1" R
    "Local parts output;;;$00000000;Blank;'All files included and remotes allowed' -;Local parts;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;-1;0;;80;20;;1" R
    "Single file installer;;$00000100;$00000000;Basics;'All files included and remotes allowed' -;Single output;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;18;OUTFILES_SINGLE_FULLEXT;91;80" R
    "Splitted installer;;$00030100;$00000000;Basics;'All files included and remotes allowed' -;Splitted output;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;19;OUTFILES_SPLIT_FULLEXT;92;80" R
    "CD Image output;;$00020100;$00000000;Basics;'All files included and remotes allowed' -;CD Image output;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;20;OUTFILES_CDIMAGE_FULLEXT;93;80" R
    "Remote parts output;;$00040100;$00000000;Basics;'All files included and remotes allowed' -;Remote parts;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;21;OUFILES_EXTENSION_FULLEXT;94;20" R
    "Additional cabinets;;;$00000000;Basics;'All files included and remotes allowed' -;Additional cabinets;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;22;OUFILES_ADDCABS_FULLEXT;95;20" R
    ;

// out_loaderremote
const char* const Text_out_loaderremote =
    "Package type [Loader + remote];;;$00000000;Basics;Package type; - Local loader and remotes;;;250;0;$800000;$800000;0;5;2;PACKAGETYPE_LDREXT;20;;;1" R
    "Local part installer;;$00010100;$00000000;Basics;'Local loader and remotes' package -;Local loader;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;30;OUTFILES_SINGLE_LDREXT;91;20" R
    "Remote parts output;;$00040100;$00000000;Basics;'Local loader and remotes' package -;Remote parts;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;21;OUFILES_EXTENSION_LDREXT;92;20" R
    "Additional cabinets;;;$00000000;Basics;'Local loader and remotes' package -;Additional cabinets;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;22;OUFILES_ADDCABS_LDREXT;93;20" R
    ;

// out_remote
const char* const Text_out_remote =
    "Package type [Remote];;$00000000;$00000000;Basics;Package type; - Remote parts;;;250;0;$800000;$800000;0;5;2;PACKAGETYPE_EXT;20;;;1" R
    "Remote parts output;;$00040100;$00000000;Basics;'Remote parts' package -;Main output files;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;21;OUFILES_EXTENSION_EXT;91;20" R
    "Additional cabinets;;$00000000;$00000000;Basics;'Remote parts' package -;Additional cabinets;;;0;26;$FFFFFF;$FFFFFF;$FFFFFF;5;22;OUFILES_ADDCABS_EXT;92;20" R
    ;

// Slot 10
const char* const Text_slot10 =
    "Images;;;;Basics;Images;;;;0;0;0;$800000;0;5;7;;91" R
    ;

// Slot 13
const char* const Text_slot13 =
    "Setup types and groups;;;250;Types_Groups;  Setup types and objects groups;;;;0;8;$FFFFFF;$FFFFFF;0;7;200;;280;;;;;;;;MM_Typesandgroups" R
    ;

// Slot 14
const char* const Text_slot14 =
    "Files;;$00000000;205;Folders_Files;  Project folders;- Files;;;0;8;$FFFFFF;$FFFFFF;$FFFFFF;7;100;;282" R
    "Temporary files;;$00000000;208;Folders_FilesTemp;  Project folders;- Temporary files;;;0;8;$FFFFFF;$FFFFFF;$FFFFFF;7;104;;283" R
    "Links;;$00000000;206;Folders_Links;  Project folders;- Links;;;0;8;$FFFFFF;$FFFFFF;$FFFFFF;7;101;;283" R
    "Registry;;$00000000;207;Folders_Regs;  Project folders;- Registry;;;0;8;$FFFFFF;$FFFFFF;$FFFFFF;7;102;;284" R
    ;

// Slot 15
const char* const Text_slot15 =
    "Files;;$00000000;100;Items_FILES;Items to install -;FILES;;;250;39;$FFFFFF;$FFFFFF;$FFFFFF;7;1;;72" R
    "Temporary files;;$00000000;101;Items_FILESTEMP;Items to install -;TEMPORARY FILES;;;250;33;$FFFFFF;$FFFFFF;$FFFFFF;7;4;;73" R
    ;

// Slot 16
const char* const Text_slot16 =
    "Links;;$00000000;102;Items_LINKS;Items to install -;LINKS;;;250;43;$FFFFFF;$FFFFFF;$FFFFFF;7;2;;81" R
    "Registry entries;;$00000000;103;Items_REG;Items to install -;REGISTRY entries;;;250;41;$FFFFFF;$FFFFFF;$FFFFFF;7;3;;82" R
    "Ini files entries;;$00000000;105;Items_INI;Items to install -;'INI FILES' entries;;;250;35;$FFFFFF;$FFFFFF;$FFFFFF;7;6;;83" R
    "Special;;$00000000;501;SpecialSystemChanges;Items to install -;Special system changes;;;250;35;$FFFFFF;$FFFFFF;$FFFFFF;7;7;;84" R
    ;

// Slot 17
const char* const Text_slot17 =
    "Executions;;;104;Items_EXEC;Items to install -;COMMANDS EXECUTION;;;250;44;$FFFFFF;$FFFFFF;$FFFFFF;7;5;;75" R
    ;

// Slot 25
const char* const Text_slot25 =
    "Creating a basical installer;;$00000000;$00000000;HLPPRC_CREATEBASICINST;;;;;250;0;$800000;$800000;0;;;;10;;;1" R
    "1. Setting the project name;;$00000000;$00000000;HLPPRC_SETNAME;;;;;250;0;$800000;$800000;0;;;;100;10" R
    "2. Loading items to install;;$00000000;$00000000;HLPPRC_LOADITEMS;;;;;250;0;$800000;$800000;0;;;;101;10" R
    "3. Setting visual properties;;$00000000;$00000000;HLPPRC_SETVISPROPS;;;;;250;0;$800000;$800000;0;;;;102;10" R
    "4. Done;;$00000000;$00000000;HLPPRC_CREATEBASICINST_DONE;;;;;250;0;$800000;$800000;0;;;;103;10" R
    "Setting basical options;;$00000000;$00000000;HLPPRC_BASICOPTS;;;;;250;0;$800000;$800000;0;;;;110" R
    "Setting updating mode;;$00000000;$00000000;HLPPRC_UPDATERULES;;;;;250;0;$800000;$800000;0;;;;120" R
    "Creating visual properties;;$00000000;$00000000;HLPPRC_VISPROPS;;;;;250;0;$800000;$800000;0;;;;150;;;1" R
    ;

// Slot 26
const char* const Text_slot26 =
    "Project;;;;HLPPRC_CREATEBASICINST;;;;;250;0;$800000;$800000;0;;;;10;;;1" R
    ;

// exectime
const char* const Text_exectime =
    "Installer;;$00000000;;;Installer executions;;;;0;$000000FF;0;0;0;0;0;;1;;;1" R
    "Uninstaller;;$00000000;;;Uninstaller executions;;;;0;$0000FF00;0;0;0;0;0;;2;;;1" R
    "Start-up;;$00000000;;;Installer - Start-up;;;;0;$00000001;0;0;0;0;0;;10;1" R
    "Before install;;$00000000;;;Installer - Before install;;;;0;$00000002;0;0;0;0;0;;11;1" R
    "Before item installation;;$00000000;;;Installer - Before item installation;;;;0;$00000020;0;0;0;0;0;;12;1" R
    "After item installation;;$00000000;;;Installer - After item installation;;;;0;$00000040;0;0;0;0;0;;13;1" R
    "After install;;$00000000;;;Installer - After install;;;;0;$00000004;0;0;0;0;0;;14;1" R
    "Installer end;;$00000000;;;Installer - Installer end;;;;0;$00000008;0;0;0;0;0;;15;1" R
    "Installer form end page;;$00000000;;;Installer - Form end page;;;;0;$00000010;0;0;0;0;0;;16;1" R
    "Before uninstall;;$00000000;;;Uninstaller - Before uninstall;;;;0;$00000200;0;0;0;0;0;;21;2" R
    "Before item uninstallation;;$00000000;;;Uninstaller - Before item uninstallation;;;;0;$00002000;0;0;0;0;0;;22;2" R
    "After item uninstallation;;$00000000;;;Uninstaller - After item uninstallation;;;;0;$00004000;0;0;0;0;0;;33;2" R
    "After uninstall;;$00000000;;;Uninstaller - After uninstall;;;;0;$00000400;0;0;0;0;0;;24;2" R
    ;

// specialchanges
const char* const Text_specialchanges =
    "Environment variables;;$00000000;;;Environment variables;;;;0;$000000FF;0;1;0;0;0;;1;;;1" R
    "File types;;$00000000;;;File types;;;;0;$0000FF00;0;2;0;0;0;;2;;;1" R
    ;

#undef R

// Pairs a stored number with a path made of group, tree name and node captions from the top down.
// Captions are those of the TreeS column, so id 70 says "XX1. Introduction" and not the "1.
// Introduction" of TreeSAlt. Renaming a caption in a text above therefore means changing the path
// here as well. Keep the entries in ascending order, as the header promises. An id is not an
// index: the numbers have gaps, and id 25 directly follows id 22, at index 22. Letter case may
// differ, as in id 61, whose "(Silent mode)" names the row "(silent mode)".
const std::vector<TNavigationIdEntry> NavigationIds = {
    {1, "Items to install;Files;Files"},
    {2, "Items to install;Files;Temporary files"},
    {3, "Items to install;System changes;Links"},
    {4, "Items to install;System changes;Registry entries"},
    {5, "Items to install;Executions;Executions"},
    {6, "Items to install;System changes;Ini files entries"},
    {7, "Items to install;Components;Setup types and groups"},
    {8, "Items to install;Folders;Files"},
    {9, "Items to install;Folders;Links"},
    {10, "Items to install;Folders;Registry"},
    {11, "Global;Images;Images"},
    {12, "Global;Variables;General use"},
    {13, "Global;Variables;Conditional;Single condition"},
    {14, "Global;Variables;Expression"},
    {15, "Global;Variables;Reading variables;FILES"},
    {16, "Global;Variables;Reading variables;INI files"},
    {17, "Global;Variables;Reading variables;Registry"},
    {18, "Global;Variables;Reading variables;Internet URL"},
    {19, "Global;Variables;Reading variables;CAB extracted files"},
    {20, "Global;Variables;Reading variables;File resources"},
    {21, "Items to install;System changes;Special"},
    {22, "Global;Variables;Conditional;Multiple conditions"},
    {25, "Items to install;Folders;Temporary files"},
    {28, "Forms;Installer dialogs;Pre-installation checks;Product belonging to a different user"},
    {29, "Forms;Installer dialogs;Preliminary checks;Administrator profile required"},
    {30, "Forms;Installer dialogs;Preliminary checks;Registry access error"},
    {31, "Forms;Installer dialogs;Preliminary checks;Invalid Windows' version"},
    {32, "Forms;Installer dialogs;Preliminary checks;Start condition 1 error"},
    {33, "Forms;Installer dialogs;Preliminary checks;Start condition 2 error"},
    {34, "Forms;Installer dialogs;Preliminary checks;Start condition 3 error"},
    {35, "Forms;Installer dialogs;Update alerts;Updating version alert"},
    {36, "Forms;Installer dialogs;Update alerts;Updating version not found"},
    {37, "Forms;Installer dialogs;Update alerts;Existing version alert"},
    {38, "Forms;Installer dialogs;Update alerts;Incompatible version"},
    {39, "Forms;Installer dialogs;Installation progress;Next page error"},
    {40, "Forms;Installer dialogs;Installation progress;Next disk required"},
    {41, "Forms;Installer dialogs;Installation progress;Installation confirm"},
    {42, "Forms;Installer dialogs;Installation progress;Installation cancel"},
    {43, "Forms;Installer dialogs;Download;Download progress"},
    {44, "Forms;Installer dialogs;Download;Download failed"},
    {45, "Forms;Installer dialogs;Download;Download failed (required)"},
    {46, "Forms;Installer dialogs;Pre-installation checks;Bad file name"},
    {47, "Forms;Installer dialogs;Pre-installation checks;Owned folder"},
    {48, "Forms;Installer dialogs;Pre-installation checks;Not enough space"},
    {49, "Forms;Installer dialogs;Installation-time errors;File retrieving errors;Corrupted or missing file"},
    {50, "Forms;Installer dialogs;Installation-time errors;File retrieving errors;Corrupted or missing required file"},
    {51, "Forms;Installer dialogs;Installation-time errors;Overwrite errors;Language version error"},
    {52, "Forms;Installer dialogs;Installation-time errors;Overwrite errors;Write protected file"},
    {53, "Forms;Installer dialogs;Installation-time errors;Overwrite errors;File in use by Windows"},
    {54, "Forms;Installer dialogs;Installation-time errors;Overwrite errors;Older file"},
    {55, "Forms;Installer dialogs;Installation-time errors;Write error"},
    {56, "Forms;Installer dialogs;Installation-time errors;Disk full"},
    {57, "Forms;Installer dialogs;Installation-time errors;Out of memory"},
    {58, "Forms;Installer dialogs;Installation-time errors;Access denied"},
    {59, "Forms;Installer dialogs;Installation-time errors;Unrecoverable error"},
    {60, "Forms;Installer dialogs;Exit messages;Exit confirm"},
    {61, "Forms;Installer dialogs;Exit messages;Setup completed (Silent mode)"},
    {62, "Forms;Installer dialogs;Exit messages;Setup cancelled (Silent mode)"},
    {63, "Forms;Installer dialogs;Update alerts;Existing version alert (Exit)"},
    {64, "Forms;Installer dialogs;Exit messages;Reboot required"},
    {65, "Infos - Repository;Gallery;Themes"},
    {66, "Infos - Repository;Gallery;Groups"},
    {67, "Infos - Repository;Gallery;Text"},
    {68, "Infos - Repository;Gallery;Examples"},
    {69, "Forms;Installer Backcloth;Backcloth"},
    {70, "Forms;Installer form;Pages;XX1. Introduction"},
    {71, "Forms;Installer form;Pages;XX2. Read me"},
    {72, "Forms;Installer form;Pages;XX3. Copyright"},
    {73, "Forms;Installer form;Pages;XX4. Input fields"},
    {74, "Forms;Installer form;Pages;XX5. Setup types"},
    {75, "Forms;Installer form;Pages;XX6. Components selection"},
    {76, "Forms;Installer form;Pages;XX7. Generic selection"},
    {77, "Forms;Installer form;Pages;XX8. Generic options"},
    {78, "Forms;Installer form;Pages;XX11. Target folder"},
    {79, "Forms;Installer form;Pages;XX13. Start menu"},
    {80, "Forms;Installer form;Pages;XX16. Installation start"},
    {81, "Forms;Installer form;Pages;XX17. Installation progress"},
    {82, "Forms;Installer form;Pages;XX18. End page"},
    {83, "Forms;Installer form;Pages;XX16. Installation start;Installation confirm"},
    {84, "Forms;Installer form;Pages;XX16. Installation start;Installation cancel"},
    {85, "Forms;Installer form;Pages;XX9. Generic selection 2"},
    {86, "Forms;Installer form;Pages;XX10. Generic options 2"},
    {87, "Forms;Installer form;Pages;XX14. Generic selection 3"},
    {88, "Forms;Installer form;Pages;XX15. Generic options 3"},
    {89, "Forms;Installer form;Pages;XX12. Links options"},
    {90, "Forms;Installer form;Pages;XX16. Installation start;Temporary installation confirm"},
    {95, "Forms;Installer form;General and default"},
    {96, "Forms;Installer form;Global fonts"},
    {97, "Forms;Installer form;Pages"},
    {100, "Global;Main;Product informations"},
    {101, "Global;Main;Installer options;Languages mapping"},
    {102, "Global;Main;Installer options;Updating modes"},
    {103, "Global;Main;Installer options;Start conditions"},
    {104, "Global;Main;Installer options;Support libraries"},
    {105, "Global;Output files;Package type [Full];Single file installer"},
    {106, "Global;Output files;Package type [Full];Splitted installer"},
    {107, "Global;Output files;Package type [Full];CD Image output"},
    {108, "Global;Output files;Package type [Full];Additional cabinets"},
    {110, "Global;Output files;Package type [Full]"},
    {111, "Global;Output files;Package type [Full + remote]"},
    {112, "Global;Output files;Package type [Loader + remote]"},
    {120, "Global;Output files;Package type [Full + remote];Local parts output;Single file installer"},
    {121, "Global;Output files;Package type [Full + remote];Local parts output;Splitted installer"},
    {122, "Global;Output files;Package type [Full + remote];Local parts output;CD Image output"},
    {123, "Global;Output files;Package type [Full + remote];Remote parts output"},
    {124, "Global;Output files;Package type [Full + remote];Additional cabinets"},
    {130, "Global;Output files;Package type [Loader + remote];Local part installer"},
    {131, "Global;Output files;Package type [Loader + remote];Remote parts output"},
    {132, "Global;Output files;Package type [Loader + remote];Additional cabinets"},
    {140, "Infos - Repository;Current project;Project"},
    {141, "Infos - Repository;Current project;Visual properties"},
    {142, "Infos - Repository;Current project;Text"},
    {143, "Infos - Repository;Current project;Groups structure"},
    {150, "Forms;Installer dialogs;Update alerts;Existing 'Per machine' installation"},
    {151, "Forms;Installer dialogs;Update alerts;'Per machine' installation same user"},
    {152, "Forms;Installer dialogs;Update alerts;'Per machine' profile deactivated"},
    {153, "Forms;Installer dialogs;Download;Download introduction"},
    {154, "Forms;Installer dialogs;Download;Download introduction (required)"},
    {169, "Forms;Installer dialogs;Preliminary questions;Introduction"},
    {170, "Forms;Installer dialogs;Preliminary questions;Language selection"},
    {171, "Forms;Installer dialogs;General"},
    {200, "Global;Main;Uninstaller options"},
    {205, "Forms;Uninstaller form;Basics"},
    {206, "Forms;Uninstaller form;Pages;a. Custom introduction"},
    {207, "Forms;Uninstaller form;Pages;b. Custom selection"},
    {208, "Forms;Uninstaller form;Pages;c. Uninstallation start"},
    {209, "Forms;Uninstaller form;Pages;d. Uninstallation progress"},
    {210, "Forms;Uninstaller dialogs;Uninstallation start"},
    {211, "Forms;Uninstaller dialogs;Uninstallation cancel"},
    {212, "Forms;Uninstaller dialogs;Remove shared file"},
    {213, "Forms;Uninstaller dialogs;Removal error (file)"},
    {214, "Forms;Uninstaller dialogs;Removal error (registry)"},
    {215, "Forms;Uninstaller dialogs;Reboot"},
    {220, "Global;Main;Installer options"},
};
// clang-format on

} // namespace

// Picks the constant text by slot number and hands it out as a new Str, unparsed. The constants
// are plain pointers to literals, ready before any code runs, so this works even during static
// initialization. The result is a definition, not a table: node states, handles and child lists
// come into being only once it has been parsed into a slot's table, and changing the returned text
// leaves the built-in one as it is.
Str BuiltinTreeText(int32_t Slot) {
  // Stays null unless a case below sets it, which is how a slot without a built-in text is told
  // apart from one that has a text.
  const char* t = nullptr;
  // The texts above stand in another order than the slots (0, 4, 6, 1, 7 and so on), so a slot and
  // its text are tied together by these cases alone. A new built-in text needs a constant and a
  // case; without the case its slot still yields the empty text.
  switch (Slot) {
  // Two levels, linked by number and not by position. "Installer options" has NodeId 80, and the
  // four rows whose NodeRef is 80 (30, 81, 82 and 83) hang below it, while a row without a
  // NodeRef, such as "Uninstaller options", is at top level. This is why id 102 reads "Installer
  // options;Updating modes" although the text itself is a flat list.
  case 0: t = Text_slot0; break;
  // Three levels deep: "Installation confirm" has NodeId 192 and NodeRef 24, "XX16. Installation
  // start" has 24 and 7, and "Pages" has 7 and no NodeRef, which gives the path of id 83. The
  // empty field after NodeRef is NodeHandle, filled at run time, and it must stay so that NodeMode
  // keeps its column: "24;7;;32" gives NodeMode 32, nmFixedCheck, where most pages have 4,
  // nmCheck. Dropping one ";" would put the 32 into NodeHandle and leave the page without its
  // check mode.
  case 1: t = Text_slot1; break;
  // "Pages" has NodeId 53 and is expanded (NodeMode 1), and the four lettered pages point to it
  // with NodeRef 53, while "Basics" stands beside it at top level. FGL is written "$0" here and
  // plain 0 in other texts; both read as 0, since "$" only switches the number to hexadecimal.
  case 2: t = Text_slot2; break;
  // A single row that mixes the number forms a text may use: Help is the decimal 900, FGL is the
  // hexadecimal $008000, which is 32768, and Proc is -1 with its sign. The row stops at NodeId 50,
  // because the columns behind it have nothing to hold.
  case 3: t = Text_slot3; break;
  // Four top-level rows, the targets of ids 140 to 143. The caption "Text" also occurs in the text
  // of slot 8, so a caption alone does not identify a node: id 142 and id 67 differ in their tree
  // names, "Current project" and "Gallery".
  case 4: t = Text_slot4; break;
  // Slot 5 is passed over because it has no built-in text. In slot 6 the two rows below
  // "Conditional" share Page number 301, Title and Proc 9 and are told apart by ProcParam,
  // $0001000A against $0002000A: the low halves are equal and the high halves are 1 and 2. Copying
  // one of these rows without changing that number would give two captions that lead to the same
  // call.
  case 6: t = Text_slot6; break;
  // The shortest full example of the column order. In
  // "Backcloth;;;;WizardPages;Backcloth;;;;300;0;0;0;0;10;18;;22" the first field is TreeS, three
  // empty ones follow, then come Title and TitleL, three more empty ones, Help 300, four zeros for
  // the colour columns, Proc 10, ProcParam 18, an empty Section and NodeId 22. Counting from 0,
  // NodeId is field 17, the value of tcNodeId.
  case 7: t = Text_slot7; break;
  // The Extra column holds relative paths here. The doubled backslash belongs to the C++ literal,
  // so the text itself contains "Gallery\Themes" with one. A single backslash before the T or the
  // G in the source would be an escape and not part of the path.
  case 8: t = Text_slot8; break;
  // This is the "[Full]" form of the output files tree; BuiltinExtraText holds the other three
  // forms. Ids 105 to 108 and 110 spell "Package type [Full]" in their paths, so they find a row
  // only while this text is loaded, whereas ids 111 and 120 to 124 need the "[Full + remote]"
  // form. With another form in the slot, FindRowByPath matches no caption and returns false.
  case 9: t = Text_slot9; break;
  // One row, whose caption equals the tree name in the path "Global;Images;Images" of id 11. The
  // last element is the caption, not a repetition by mistake: without it the path would name row
  // 0, which in a tree of one row is the same node, but that holds no longer once a row is added
  // in front.
  case 10: t = Text_slot10; break;
  // The caller must replace both markers before the text is parsed. They are glued to the front of
  // a record and are not records themselves, so replacing one by nothing leaves "Preliminary
  // questions" or "Invalid Windows' version" whole, and replacing it by a fragment puts complete
  // rows in front of that record. If a marker stayed, it would become part of the caption, and ids
  // 169, 170 and 31, which name these two captions, would no longer find their rows.
  case 11: t = Text_slot11; break;
  // All six rows are at top level, so the paths of ids 210 to 215 have one caption after the tree
  // name. Giving one of these rows a parent would add an element to its path and break the id that
  // names it.
  case 12: t = Text_slot12; break;
  // This row alone among the built-in ones fills MainMenu, the last column a text can reach.
  // NodeId 280 is field 17, and the eight semicolons after it step over NodeRef, NodeHandle,
  // NodeMode and the four check columns to field 25, which takes "MM_Typesandgroups". With one
  // semicolon fewer the name would land in ChkSetProcParam.
  case 13: t = Text_slot13; break;
  // The captions "Files" and "Temporary files" occur both here and in slot 15, and "Links" both
  // here and in slot 16. Only the tree name in the path separates them: id 8 is "Folders;Files"
  // and id 1 is "Files;Files", both in the group "Items to install".
  case 14: t = Text_slot14; break;
  case 15: t = Text_slot15; break;
  // Four top-level rows reached through the tree name "System changes" by ids 3, 4, 6 and 21. The
  // row "Special" belongs to this tree's own text; the rows of btSpecialChanges are a separate set
  // with NodeIds of their own, starting again at 1.
  case 16: t = Text_slot16; break;
  case 17: t = Text_slot17; break;
  // The numbered steps carry NodeRef 10 and so stand under "Creating a basical installer", with
  // NodeIds 100 to 103. Proc, ProcParam and Section are left empty in these rows. ReadTreeNumber
  // gives 0 for an empty number, which is not the -1 that the heading rows of other trees write in
  // Proc, so code that tests Proc must tell the two values apart.
  case 25: t = Text_slot25; break;
  // Slots 26 and 27 share one text on purpose of the fall-through: a change to it shows in both.
  // They share nothing else, because each call builds its own Str and each slot owns the table
  // parsed from it, so expanding a node in one does not touch the other.
  case 26:
  case 27: t = Text_slot26; break;
  // Reached for slots 5, 18 to 24 and 28 to 51, and for a number outside the slots such as -1.
  // None of these is an error; the caller simply gets no built-in rows.
  default: break;
  }
  // For a slot without a text this passes a null pointer, and the empty text promised by the
  // header rests on how Str's constructor treats null. A std::string does not accept a null
  // pointer, so if Str were ever exchanged for such a type, t would have to be tested here first.
  return Str(t);
}

// Serves the texts that have no slot number. They come in three kinds that are not
// interchangeable: the btOutput ones are complete trees with a root of their own, the btDialog
// ones are fragments that make sense only inside the text of slot 11, and the last two are
// starting records with groups for a separate tree. Each call returns a new Str, so a caller may
// edit what it gets.
Str BuiltinExtraText(TBuiltinExtra Which) {
  // There is no default case, which lets a compiler with switch warnings on report an enumerator
  // added to TBuiltinExtra but not handled here.
  switch (Which) {
  // Has one level more than slot 9: the root is NodeId 20, "Local parts output" is 80 below it,
  // and the three installer rows 91 to 93 have NodeRef 80. Hence id 120 has the extra element
  // "Local parts output" that id 105 lacks. NodeIds are not stable between the forms: 94 is
  // "Additional cabinets" in slot 9 but "Remote parts output" here, where the cabinets are 95.
  // Matching rows of two forms by NodeId alone would mix them up.
  case btOutputFullRemote: return Str(Text_out_fullremote);
  // Flat below the root 20: 91 is the local part, 92 the remote parts and 93 the cabinets. Section
  // tells the forms apart where captions agree: "Additional cabinets" has OUFILES_ADDCABS in slot
  // 9, with the ending _FULLEXT in the previous form, _LDREXT here and _EXT in the next one. A row
  // copied between forms needs its own ending, or two forms would name the same section.
  case btOutputLoaderRemote: return Str(Text_out_loaderremote);
  // The smallest form, a root and two rows. With no local part, the remote parts move up to NodeId
  // 91 and the cabinets to 92, numbers that belong to other rows in the form above.
  case btOutputRemote: return Str(Text_out_remote);
  // Three records that replace "###DLGEXTS": the heading with NodeId 500 and two dialogs with
  // NodeRef 500. They bring their own parent, so they need nothing from the surrounding text
  // except that 500 to 502 stay unused there. The closing separator of the last record keeps
  // "Preliminary questions", which follows the marker directly, a record of its own.
  case btDialogExtensions: return Str(Text_dlgexts);
  // One record that replaces "###DLG64", with NodeId 232 and NodeRef 23. Unlike the extensions
  // fragment it has no heading of its own and depends on the "Preliminary checks" row, NodeId 23,
  // of slot 11. Put in at the marker, it falls between 231 and 233, so it also shows in that order
  // among the children of 23.
  case btDialog64: return Str(Text_dlg64);
  // In these rows BGL carries a bit pattern. Each row below a group has a single bit that lies
  // inside the group's value: the seven under "Installer" ($000000FF) add up to $7F, and the four
  // under "Uninstaller" ($0000FF00) to $6600. A new row fits this pattern only with a bit not yet
  // taken in its group, for example $80 under "Installer".
  case btExecutionTime: return Str(Text_exectime);
  // Two top-level groups without children, both already expanded (NodeMode 1), so rows added later
  // with NodeRef 1 or 2 appear at once. Their BGL values, $000000FF and $0000FF00, have no bit in
  // common, and FGL numbers the groups 1 and 2.
  case btSpecialChanges: return Str(Text_specialchanges);
  }
  // Reached only by a value that is none of the enumerators, such as a number cast to
  // TBuiltinExtra. Without it such a call would run off the end of a function that must return a
  // value, which is undefined behaviour.
  return Str();
}

// Hands out the one shared table by reference, so a caller may keep the reference, and the Path
// pointers in it, for the rest of the run. Unlike the texts, the vector is built at run time
// during static initialization: a global object in another source file must not call this from its
// constructor, since the order between source files is not fixed and the table may still be
// unbuilt.
const std::vector<TNavigationIdEntry>& NavigationIdTable() {
  return NavigationIds;
}
