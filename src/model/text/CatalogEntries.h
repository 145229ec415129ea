#pragma once

// Numbers of the text catalogue entries (Lattisim.ini, section [General], key S + four
// digits). Every window looks its captions and messages up by these numbers.

namespace lattisim::catalog {

// Buttons shared by several windows
inline constexpr int OkButton = 1;             // About box and failure dialog
inline constexpr int CancelButton = 2;         // Cancel of the main window's three panels
inline constexpr int RestartCaption = 9;       // caption of Start once Stop has been pressed
inline constexpr int DescriptionOkButton = 10; // OK of the description viewer

// Main window: menus
inline constexpr int FileMenu = 19;
inline constexpr int SaveLayoutMenu = 20;
inline constexpr int LoadLayoutMenu = 21;
inline constexpr int ExitMenu = 5; // exit item of the File menu
inline constexpr int PlotsMenu = 26;
inline constexpr int TimeFunctionsMenu = 27;
inline constexpr int XSectionMenu = 28; // section along one column
inline constexpr int YSectionMenu = 29; // section along one row
inline constexpr int HelpMenu = 30;
inline constexpr int DescriptionMenu = 31; // also the caption of the description viewer
inline constexpr int AboutMenu = 32;
inline constexpr int ExitTopMenu = 33; // top-level exit item
inline constexpr int SettingsMenu = 36;
inline constexpr int EnrichmentModeratorMenu = 37;
inline constexpr int LatticeMenu = 46; // also the hidden button that opens the lattice panel

// Main window: the cell under the mouse; each is followed by " " and a two-digit number
inline constexpr int RowCaption = 34;
inline constexpr int ColumnCaption = 35;

// Main window: buttons, check boxes and the feedback group
inline constexpr int ContinueButton = 40;
inline constexpr int StopButton = 41;
inline constexpr int StartButton = 42;
inline constexpr int ApplyButton = 43; // the three "Apply" buttons of the panels
inline constexpr int TestColourButton = 44;
inline constexpr int OneStepButton = 45;
inline constexpr int ControlRodButton = 47;
inline constexpr int ClearLatticeCheck = 50;
inline constexpr int MeasureBaseCheck = 51;
inline constexpr int FeedbackGroup = 52;

// Material names, by CellType 0..5: the palette labels and radio group, the cell inspector
// (a steam cell shows 63) and, for 63, the moderator label of the enrichment panel
inline constexpr int MaterialEmpty = 61;
inline constexpr int MaterialUranium = 62;
inline constexpr int MaterialModerator = 63;
inline constexpr int MaterialAbsorber = 64;
inline constexpr int MaterialSource = 65;
inline constexpr int MaterialDetector = 66;
// The names of the six materials a cell can be painted with, in the palette's order (the
// order of the cell kinds).
inline constexpr int PaletteMaterialNames[] = {MaterialEmpty,    MaterialUranium, MaterialModerator,
                                               MaterialAbsorber, MaterialSource,  MaterialDetector};

// The folder of the history file; a setting, not a caption
inline constexpr int DataDirectory = 100;

// Plot window: horizontal-axis names
inline constexpr int PlotTimeAxis = 109;
inline constexpr int PlotRowAxis = 110;    // x-section: the points are the rows of a column
inline constexpr int PlotColumnAxis = 111; // y-section: the points are the columns of a row
// Plot window: vertical-axis names and legends
inline constexpr int PlotNeutronAxis = 112; // time functions "Neutr." and neutron sections
inline constexpr int PlotFastLegend = 113;  // also the first legend of the detector counts
inline constexpr int PlotSlowLegend = 114;  // also the second legend of the detector counts
inline constexpr int PlotCaptionJoin = 115; // caption: <vertical> <115> <horizontal>
inline constexpr int PlotPowerAxis = 116;
inline constexpr int PlotProducedLegend = 117;
inline constexpr int PlotRemovedLegend = 118;
inline constexpr int PlotUraniumAxis = 119;
inline constexpr int PlotHighestLegend = 120;
inline constexpr int PlotLowestLegend = 121;
inline constexpr int PlotModeratorAxis = 122;
inline constexpr int PlotModeratorTempLegend = 123;
inline constexpr int PlotSteamLegend = 124; // also the second legend of temperature sections
inline constexpr int PlotDetectorAxis = 125;
inline constexpr int PlotTemperatureAxis = 126; // also the first legend of temperature sections
// Section selector captions; also the column and row labels of the failure dialog
inline constexpr int ColumnSelector = 127;
inline constexpr int RowSelector = 128;
// Plot window: saving what it shows
inline constexpr int PlotSavePicture = 130;
inline constexpr int PlotSaveData = 131;
inline constexpr int PlotSaveFailed = 132;

// Main window caption
inline constexpr int MainCaption = 200;

// Enrichment and moderator lists (the first of each is also the list's initial text)
inline constexpr int EnrichmentNatural = 220;
inline constexpr int Enrichment3Percent = 221;
inline constexpr int Enrichment100Percent = 222;
inline constexpr int ModeratorLightWater = 223;
inline constexpr int ModeratorHeavyWater = 224;

// Layout file dialogs
inline constexpr int OpenLayoutTitle = 227;
inline constexpr int SaveLayoutTitle = 228;
inline constexpr int LayoutFileFilter = 229; // "name|*.mnt|name|*.*"

// Main window labels
inline constexpr int FeedbackOff = 230;
inline constexpr int PaletteTitle = 231;
inline constexpr int FastNeutronsLabel = 232; // also the cell inspector's fast-neutron row
inline constexpr int SlowNeutronsLabel = 233; // also the cell inspector's slow-neutron row
inline constexpr int RatioLabel = 234;        // N(i)/N(i-1); a click opens the base-value panel
inline constexpr int TimeLabel = 235;         // also the time label of the failure dialog
inline constexpr int BaseValueLabel = 236;    // beside the base-value field
inline constexpr int BaseTitleLine1 = 237;    // base-value panel heading, first line
inline constexpr int FeedbackOn = 238;
inline constexpr int CellSizeLabel = 239;
inline constexpr int ResizeTitle = 240;
inline constexpr int RodTitleLine1 = 241; // control-rod panel heading, three lines
inline constexpr int RodTitleLine2 = 242;
inline constexpr int RodTitleLine3 = 243;
inline constexpr int MaxUraniumLabel = 244;
inline constexpr int ProducedPowerLabel = 245;
inline constexpr int RemovedPowerLabel = 246;
inline constexpr int MinUraniumLabel = 247;
inline constexpr int MaxModeratorTempLabel = 248;
inline constexpr int MaxSteamLabel = 249;
inline constexpr int BaseTitleLine2 = 250; // base-value panel heading, second line
inline constexpr int DetectedFastLabel = 251;
inline constexpr int DetectedSlowLabel = 252;
inline constexpr int EnrichmentLabel = 256;
inline constexpr int FuelTitleLine1 = 257; // enrichment and moderator panel heading
inline constexpr int FuelTitleLine2 = 258;

// Cell inspector (besides 232, 233 and 306)
inline constexpr int InspectorHeatLabel = 253;
inline constexpr int InspectorMaterialLabel = 254;
inline constexpr int InspectorSteamLabel = 255;

// Messages
inline constexpr int OverwriteQuestion = 260; // saving onto an existing layout file
inline constexpr int SaveLayoutFailed = 261;
inline constexpr int LoadLayoutFailed = 262;
inline constexpr int InvalidBaseValue = 263;

// Failure dialog (it also uses 1, 127, 128 and 235)
inline constexpr int FailureLeadLine = 264;
inline constexpr int FailurePositionLine = 265;
inline constexpr int FailureCaption = 266;
inline constexpr int FailureMeltingText = 267;  // failure 1: uranium above 3000 degrees
inline constexpr int FailureBoilingLine1 = 268; // failure 2: moderator boiled through
inline constexpr int FailureBoilingLine2 = 269;
inline constexpr int FailureRangeText = 270; // failure 3: neutron numbers out of range

// Tabs of the status strip: quantity (300..304) and lattice colouring (305, 306)
inline constexpr int TabNeutrons = 300;
inline constexpr int TabPower = 301;
inline constexpr int TabUranium = 302;
inline constexpr int TabModerator = 303;
inline constexpr int TabDetectors = 304;
inline constexpr int TabNeutronView = 305;
inline constexpr int TabTemperatureView = 306; // also the cell inspector's temperature row

// About box
inline constexpr int AboutCaption = 401;
inline constexpr int AboutTitle = 402;
inline constexpr int AboutTranslation = 406;

// Parameter editor (it also uses 1 and 2 for its OK and Cancel): window, pages and captions
inline constexpr int EditorCaption = 500; // also the printout's heading and the hidden menu item
inline constexpr int NeutronPage = 501;
inline constexpr int ThermalPage = 502;
inline constexpr int SlowGridTitle = 503;
inline constexpr int FastGridTitle = 504;
inline constexpr int FissionNeutronLabel = 505; // also a row of the printout, without its colon
inline constexpr int SourceNeutronLabel = 506;  // likewise
inline constexpr int HeatTransferTitle = 507;
inline constexpr int OtherThermalTitle = 508;
inline constexpr int EditorSaveButton = 509; // the file's Save and the presets' Save
inline constexpr int EditorLoadButton = 510; // likewise
inline constexpr int EditorPrintButton = 511;
inline constexpr int ParameterFileFilter = 512; // Qt's form: "name (*.prb);;name (*)"
// Parameter editor: the preset lists (the moderator list starts with 517 as its initial text)
inline constexpr int PresetNaturalUranium = 513;
inline constexpr int Preset3Percent = 514;
inline constexpr int Preset100Percent = 515;
inline constexpr int PresetEnrichmentInitial = 516;
inline constexpr int PresetLightWater = 517;
inline constexpr int PresetHeavyWater = 518;
inline constexpr int PresetGraphiteWater = 519;
// Parameter editor: material names by CellType 0..6, the headers of its grids and the names
// its messages use
inline constexpr int EditorEmpty = 520;
inline constexpr int EditorUranium = 521;
inline constexpr int EditorModerator = 522;
inline constexpr int EditorAbsorber = 523;
inline constexpr int EditorSource = 524;
inline constexpr int EditorDetector = 525;
inline constexpr int EditorSteam = 526;
// Parameter editor: outcomes of a neutron in a cell, by Outcome 0..3 (row headers)
inline constexpr int OutcomePassName = 527;
inline constexpr int OutcomeFissionName = 528;
inline constexpr int OutcomeAbsorbName = 529;
inline constexpr int OutcomeSlowDownName = 530;
// Parameter editor: row headers of the thermal grid; the printout drops their colons
inline constexpr int HeatCapacityRow = 531;
inline constexpr int FissionHeatRow = 532;
inline constexpr int BoilingPointRow = 533;
inline constexpr int BoilingHeatRow = 534;
inline constexpr int CoolingFactorRow = 535;
// Parameter printout
inline constexpr int PrintoutRodColumn = 536;
inline constexpr int HeatScaleName = 537; // a row of the printout and a name in the messages

// Parameter editor: captions and messages of its checks
inline constexpr int EditorWarningCaption = 540;
inline constexpr int EditorErrorCaption = 541;
inline constexpr int SumQuestion = 542;
inline constexpr int SumDetail = 543; // %1 material, %2 grid (544 or 545), %3 the sum
inline constexpr int SlowGridName = 544;
inline constexpr int FastGridName = 545;
inline constexpr int SymmetryQuestion = 546;
inline constexpr int InvalidDataPrefix = 547; // the bad text follows it directly
inline constexpr int ProbabilityRangeHint = 548;
inline constexpr int NotAnIntegerText = 549;         // %1 the text
inline constexpr int NotAProbabilityText = 550;      // %1 the text
inline constexpr int NotARealText = 551;             // %1 the text
inline constexpr int NotAValidValueText = 552;       // %1 the text, %2 a name (560..567), %3 a rule
inline constexpr int ValueBreaksRule = 553;          // %1 a name, %2 a rule
inline constexpr int PhysicsProblemSentence = 554;   // %1 a name, %2 the value, %3 a rule
inline constexpr int HeatScaleProblemSentence = 555; // %1 the name 537, %2 the value, %3 a rule
inline constexpr int HeatScaleHidden = 556;          // %1 the name 537, %2 a rule
// The physics rules a value can break (%1 of 558: the limit)
inline constexpr int RuleGreaterThanZero = 557;
inline constexpr int RuleAtMost = 558;
inline constexpr int RuleFinite = 559;
// Names of the values in messages (%1 and %2: material names 520..526)
inline constexpr int FissionYieldName = 560;
inline constexpr int SourceYieldName = 561;
inline constexpr int HeatTransferName = 562; // %1 the column's material, %2 the row's
inline constexpr int HeatCapacityName = 563; // %1 the material
inline constexpr int FissionHeatName = 564;
inline constexpr int BoilingPointName = 565;
inline constexpr int BoilingHeatName = 566;
inline constexpr int CoolingFactorName = 567;
// Why a parameter file is refused (the file's path and ": " come first)
inline constexpr int NotAParameterFile = 568; // %1 the file's size, %2 the size of a good one
inline constexpr int DamagedParameterFile = 569;

// Main window: the Edit menu, and the question before unsaved edits of the lattice are lost
inline constexpr int EditMenu = 600;
inline constexpr int UndoMenu = 601;
inline constexpr int RedoMenu = 602;
inline constexpr int ClearLatticeMenu = 603;
inline constexpr int SaveChangesQuestion = 604;

// File menu: the example layouts and the recent ones
inline constexpr int CatalogueLanguage = 620; // the catalogue's language code: "en", "hu"
inline constexpr int ExamplesMenu = 621;
inline constexpr int NoExamplesItem = 622; // the Examples menu when none are found
inline constexpr int ExampleItem = 623;    // %1 the example's name, %2 its description
inline constexpr int RecentMenu = 624;
inline constexpr int NoRecentItem = 625; // the Recent menu when its list is empty
inline constexpr int ClearRecentItem = 626;
inline constexpr int RecentFileMissing = 627; // %1 the layout's path

// Colour key of the temperature colouring
inline constexpr int ColourKeyTemperature = 640; // %1 a whole number of degrees
inline constexpr int ColourKeyHint = 641;        // tooltip of the key

// The search for the critical rod position (Settings menu and its dialog)
inline constexpr int FindCriticalRodMenu = 650;
inline constexpr int CriticalRodCaption = 651;
inline constexpr int CriticalSearchingText = 652;
inline constexpr int CriticalFoundText = 653;      // %1 the position, %2..%4 growth factors
inline constexpr int SubcriticalRodOutText = 654;  // %1, %2 growth factors rod out and in
inline constexpr int SupercriticalRodInText = 655; // likewise
inline constexpr int SetRodThereButton = 656;      // %1 the whole position
inline constexpr int CriticalCloseButton = 657;
inline constexpr int GrowthNotSettledText = 658;

// The run's speed, the status of the rod, the version, the run and material menus.
inline constexpr int SpeedCaption = 680;
inline constexpr int SpeedOneGeneration = 681;
inline constexpr int SpeedStandard = 682;
inline constexpr int SpeedFour = 683;
inline constexpr int SpeedTwenty = 684;
inline constexpr int SpeedFastest = 685;
inline constexpr int RodStatus = 686;   // %1 the rod's insertion in percent
inline constexpr int VersionLine = 687; // %1 the program's version
inline constexpr int RunMenu = 688;
inline constexpr int MaterialMenu = 689;

// The description viewer.
inline constexpr int DescriptionPicturePlaceholder = 700; // a picture that cannot be shown

// The web page.
inline constexpr int LanguageCaption = 720;
inline constexpr int LanguageName = 721;   // the catalogue's language, in itself
inline constexpr int WebStartFailed = 722; // %1 what the browser reported
inline constexpr int WebNoFileChosen = 723;
inline constexpr int DiscardLayoutQuestion = 724; // before painted changes are thrown away
// The web page: what the lattice is and how the keyboard paints it (%1 rows, %2 columns), the
// cell under the keyboard's cursor (%1 row, %2 column, %3 material), the note shown while the
// cells are too small for their numbers, the tools, the state a screen reader is told (%1 the
// time, %2 and %3 the fast and slow neutrons), the names of the two tab lists, and the
// description page's way back.
inline constexpr int LatticeName = 750;
inline constexpr int CursorCellText = 751;
inline constexpr int LettersOnlyNote = 752;
inline constexpr int ToolCaption = 753;
inline constexpr int PaintTool = 754;
inline constexpr int FillTool = 755;
inline constexpr int RunningState = 756;
inline constexpr int StoppedState = 757;
inline constexpr int StatisticsTabsName = 758;
inline constexpr int ColouringTabsName = 759;
inline constexpr int BackToSimulation = 760;
// The undo history's names for a run ("Run to 40.0 ms") and the Edit menu's items with a name.
inline constexpr int RunStepName = 790;
inline constexpr int UndoNamedMenu = 791;
inline constexpr int RedoNamedMenu = 792;

// The web page's layout links and downloads.
inline constexpr int ShareButton = 800;
inline constexpr int ShareCaption = 801;
inline constexpr int ShareHint = 802;
inline constexpr int CopyLinkButton = 803;
inline constexpr int LinkCopied = 804;
inline constexpr int LinkLoadFailed = 805;
inline constexpr int LinkDamaged = 806;
inline constexpr int LinkTooLarge = 807; // %1 the largest layout's size in bytes
inline constexpr int LinkUnsupported = 808;
inline constexpr int LinkName = 809; // what a link's layout is called in a refusal's reason
inline constexpr int DownloadGroup = 810;
inline constexpr int HistoryCsvButton = 811;
inline constexpr int LatticePictureButton = 812;
inline constexpr int PlotPictureButton = 813;

// The history file: its last record cut short (the plot shows those before it), and a cache
// folder refused at start-up (%1 the folder).
inline constexpr int HistoryRecordCutText = 900;
inline constexpr int CacheFolderNotOwnedText = 901;
inline constexpr int CacheFolderOpenToOthersText = 902;

// Messages of the model: files, the history file and layouts (each %1 the file's path where
// it names one), and the system's reasons for failures, appended after ": ".
inline constexpr int CannotOpenFile = 1000;
inline constexpr int CannotReadFile = 1001;
inline constexpr int CannotWriteFile = 1002;
inline constexpr int CannotReadFolder = 1003;
inline constexpr int CannotWriteFolder = 1004;
inline constexpr int FileTooLarge = 1005; // %2 the largest size, in bytes
inline constexpr int NoFolderName = 1006;
inline constexpr int CannotCreateFolder = 1007;
inline constexpr int FileInFolderPlace = 1008;
inline constexpr int CannotCreateHistory = 1009;
inline constexpr int HistoryNotOpen = 1010;
inline constexpr int CannotWriteHistory = 1011;
inline constexpr int HistoryTooShort = 1012;
inline constexpr int HistoryTooLarge = 1014;      // %2 the file's size, %3 the largest
inline constexpr int HistoryGrewTooLarge = 1015;  // %2 the largest size
inline constexpr int HistoryCannotOpen = 1016;
inline constexpr int HistoryCannotRead = 1017;
inline constexpr int HistoryIsFolder = 1018;
inline constexpr int CannotCreateHistoryIn = 1019; // %1 the folder
inline constexpr int LayoutTooShort = 1020;    // %1 the file's size
inline constexpr int LayoutClaimsSize = 1021;  // %1 rows, %2 columns
inline constexpr int LayoutWrongLength = 1022; // %1 the size, %2 x %3 cells, %4 their size
inline constexpr int LayoutBadPitch = 1023;    // %1 the pitch, %2 to %3 the pitches allowed
inline constexpr int LayoutBadCell = 1024;     // %1 the row, %2 the column
inline constexpr int LayoutBadPaint = 1025;
inline constexpr int LayoutBadSelection = 1026;
inline constexpr int LayoutParameterNotFinite = 1027;
inline constexpr int LayoutBadPhysics = 1028; // %1 what is wrong with the physics
inline constexpr int LayoutBeyondRunRange = 1029; // %1 row, %2 column, %3 the limit
inline constexpr int ReasonNoEntry = 1050;
inline constexpr int ReasonNoPermission = 1051;
inline constexpr int ReasonNotPermitted = 1052;
inline constexpr int ReasonReadOnly = 1053;
inline constexpr int ReasonNoSpace = 1054;
inline constexpr int ReasonQuota = 1055;
inline constexpr int ReasonIsFolder = 1056;
inline constexpr int ReasonNotFolder = 1057;
inline constexpr int ReasonExists = 1058;
inline constexpr int ReasonLinkLoop = 1059;
inline constexpr int ReasonNameTooLong = 1060;
inline constexpr int ReasonFileTooLarge = 1061;
inline constexpr int ReasonInputOutput = 1062;
inline constexpr int ReasonTooManyFiles = 1063;
inline constexpr int ReasonBadDescriptor = 1064;
inline constexpr int ReasonBusy = 1065;

// The plot window's check boxes that let an axis end follow the data, and the About box's
// fixed lines: what the program is built on (two lines) and who programmed it.
inline constexpr int PlotAutoBox = 1070;
inline constexpr int AboutModelLine1 = 1071;
inline constexpr int AboutModelLine2 = 1072;
inline constexpr int AboutProgrammingLine = 1073;
// The plot window cannot make a PNG of its picture.
inline constexpr int PictureNotEncoded = 1074;

// The mark between a number's whole part and its fraction in what the user reads: "," or "."
// (DecimalMarkOf). Not a caption: files, the history and the runner always write the point.
inline constexpr int DecimalSeparator = 1140;
// The page's rod field holds a text that is no number: %1 the text.
inline constexpr int RodPositionNotANumber = 1141;

// Every entry a catalogue file must hold, in ascending order (all but DataDirectory).
// clang-format off
inline constexpr int AllCaptionEntries[] = {
    OkButton, CancelButton, ExitMenu, RestartCaption, DescriptionOkButton,
    FileMenu, SaveLayoutMenu, LoadLayoutMenu,
    PlotsMenu, TimeFunctionsMenu, XSectionMenu, YSectionMenu,
    HelpMenu, DescriptionMenu, AboutMenu, ExitTopMenu,
    RowCaption, ColumnCaption, SettingsMenu, EnrichmentModeratorMenu,
    ContinueButton, StopButton, StartButton, ApplyButton, TestColourButton,
    OneStepButton, LatticeMenu, ControlRodButton,
    ClearLatticeCheck, MeasureBaseCheck, FeedbackGroup,
    MaterialEmpty, MaterialUranium, MaterialModerator,
    MaterialAbsorber, MaterialSource, MaterialDetector,
    PlotTimeAxis, PlotRowAxis, PlotColumnAxis, PlotNeutronAxis, PlotFastLegend,
    PlotSlowLegend, PlotCaptionJoin, PlotPowerAxis, PlotProducedLegend, PlotRemovedLegend,
    PlotUraniumAxis, PlotHighestLegend, PlotLowestLegend, PlotModeratorAxis,
    PlotModeratorTempLegend, PlotSteamLegend, PlotDetectorAxis, PlotTemperatureAxis,
    ColumnSelector, RowSelector, PlotSavePicture, PlotSaveData, PlotSaveFailed,
    MainCaption,
    EnrichmentNatural, Enrichment3Percent, Enrichment100Percent,
    ModeratorLightWater, ModeratorHeavyWater,
    OpenLayoutTitle, SaveLayoutTitle, LayoutFileFilter,
    FeedbackOff, PaletteTitle, FastNeutronsLabel, SlowNeutronsLabel, RatioLabel,
    TimeLabel, BaseValueLabel, BaseTitleLine1, FeedbackOn, CellSizeLabel,
    ResizeTitle, RodTitleLine1, RodTitleLine2, RodTitleLine3, MaxUraniumLabel,
    ProducedPowerLabel, RemovedPowerLabel, MinUraniumLabel, MaxModeratorTempLabel, MaxSteamLabel,
    BaseTitleLine2, DetectedFastLabel, DetectedSlowLabel,
    InspectorHeatLabel, InspectorMaterialLabel, InspectorSteamLabel,
    EnrichmentLabel, FuelTitleLine1, FuelTitleLine2,
    OverwriteQuestion, SaveLayoutFailed, LoadLayoutFailed, InvalidBaseValue,
    FailureLeadLine, FailurePositionLine, FailureCaption,
    FailureMeltingText, FailureBoilingLine1, FailureBoilingLine2, FailureRangeText,
    TabNeutrons, TabPower, TabUranium, TabModerator, TabDetectors,
    TabNeutronView, TabTemperatureView,
    AboutCaption, AboutTitle, AboutTranslation,
    EditorCaption, NeutronPage, ThermalPage, SlowGridTitle, FastGridTitle,
    FissionNeutronLabel, SourceNeutronLabel, HeatTransferTitle, OtherThermalTitle,
    EditorSaveButton, EditorLoadButton, EditorPrintButton, ParameterFileFilter,
    PresetNaturalUranium, Preset3Percent, Preset100Percent, PresetEnrichmentInitial,
    PresetLightWater, PresetHeavyWater, PresetGraphiteWater,
    EditorEmpty, EditorUranium, EditorModerator, EditorAbsorber, EditorSource,
    EditorDetector, EditorSteam,
    OutcomePassName, OutcomeFissionName, OutcomeAbsorbName, OutcomeSlowDownName,
    HeatCapacityRow, FissionHeatRow, BoilingPointRow, BoilingHeatRow, CoolingFactorRow,
    PrintoutRodColumn, HeatScaleName,
    EditorWarningCaption, EditorErrorCaption, SumQuestion, SumDetail, SlowGridName,
    FastGridName, SymmetryQuestion, InvalidDataPrefix, ProbabilityRangeHint,
    NotAnIntegerText, NotAProbabilityText, NotARealText, NotAValidValueText, ValueBreaksRule,
    PhysicsProblemSentence, HeatScaleProblemSentence, HeatScaleHidden,
    RuleGreaterThanZero, RuleAtMost, RuleFinite,
    FissionYieldName, SourceYieldName, HeatTransferName, HeatCapacityName, FissionHeatName,
    BoilingPointName, BoilingHeatName, CoolingFactorName,
    NotAParameterFile, DamagedParameterFile,
    EditMenu, UndoMenu, RedoMenu, ClearLatticeMenu, SaveChangesQuestion,
    CatalogueLanguage, ExamplesMenu, NoExamplesItem, ExampleItem, RecentMenu, NoRecentItem,
    ClearRecentItem, RecentFileMissing,
    ColourKeyTemperature, ColourKeyHint,
    FindCriticalRodMenu, CriticalRodCaption, CriticalSearchingText, CriticalFoundText,
    SubcriticalRodOutText, SupercriticalRodInText, SetRodThereButton, CriticalCloseButton,
    GrowthNotSettledText,
    SpeedCaption, SpeedOneGeneration, SpeedStandard, SpeedFour, SpeedTwenty, SpeedFastest,
    RodStatus, VersionLine, RunMenu, MaterialMenu,
    DescriptionPicturePlaceholder,
    LanguageCaption, LanguageName, WebStartFailed, WebNoFileChosen, DiscardLayoutQuestion,
    LatticeName, CursorCellText, LettersOnlyNote, ToolCaption, PaintTool, FillTool,
    RunningState, StoppedState, StatisticsTabsName, ColouringTabsName, BackToSimulation,
    RunStepName, UndoNamedMenu, RedoNamedMenu,
    ShareButton, ShareCaption, ShareHint, CopyLinkButton, LinkCopied, LinkLoadFailed,
    LinkDamaged, LinkTooLarge, LinkUnsupported, LinkName,
    DownloadGroup, HistoryCsvButton, LatticePictureButton, PlotPictureButton,
    HistoryRecordCutText, CacheFolderNotOwnedText, CacheFolderOpenToOthersText,
    CannotOpenFile, CannotReadFile, CannotWriteFile, CannotReadFolder, CannotWriteFolder,
    FileTooLarge, NoFolderName, CannotCreateFolder, FileInFolderPlace, CannotCreateHistory,
    HistoryNotOpen, CannotWriteHistory, HistoryTooShort, HistoryTooLarge,
    HistoryGrewTooLarge, HistoryCannotOpen, HistoryCannotRead, HistoryIsFolder,
    CannotCreateHistoryIn,
    LayoutTooShort, LayoutClaimsSize, LayoutWrongLength, LayoutBadPitch, LayoutBadCell,
    LayoutBadPaint, LayoutBadSelection, LayoutParameterNotFinite, LayoutBadPhysics,
    LayoutBeyondRunRange,
    ReasonNoEntry, ReasonNoPermission, ReasonNotPermitted, ReasonReadOnly, ReasonNoSpace,
    ReasonQuota, ReasonIsFolder, ReasonNotFolder, ReasonExists, ReasonLinkLoop,
    ReasonNameTooLong, ReasonFileTooLarge, ReasonInputOutput, ReasonTooManyFiles,
    ReasonBadDescriptor, ReasonBusy,
    PlotAutoBox, AboutModelLine1, AboutModelLine2, AboutProgrammingLine, PictureNotEncoded,
    DecimalSeparator, RodPositionNotANumber,
};
// clang-format on

} // namespace lattisim::catalog
