#pragma once

#include <QString>
#include <QStringList>

// Print settings of the run: chosen in the print dialog, kept for every later job.
namespace soranowa {

inline constexpr int kMaxTitleHistory = 50;
inline constexpr int kMinMargin = 0;
inline constexpr int kMaxMargin = 30;
inline constexpr int kMinListedFontSize = 8;
inline constexpr int kMaxListedFontSize = 25;
inline constexpr int kMaxCopies = 10;

struct PrintSettings
{
    QString PrintFont = QStringLiteral("ＭＳ 明朝");
    double PrintFontSize = 10;
    QString TitleFont = QStringLiteral("ＭＳ ゴシック");
    double TitleFontSize = 11;
    int LeftMargin = 8; // character widths
    int TopMargin = 3;  // lines
    int Copies = 1;
    int Orientation = 1; // 1 portrait (縦), 2 landscape (横)
    int PaperSize = 9;   // paper size code, 9 = A4
    QString PaperName = QStringLiteral("A4");
    bool DateInsert = true;
    QString PrintDate; // set by the dialog

    // The chosen entry of the printer list; empty until the first choice of the run.
    QString PrinterName;
    // Output of the PDF entry for the confirmed job (asked for, or PresetPdfFile).
    QString PdfFile;
    // When set, the PDF entry writes here without asking: headless runs and tests.
    QString PresetPdfFile;
    // Spreadsheet the dialog's "Excelに出力" writes (asked for, or PresetXlsxFile).
    QString XlsxFile;
    QString PresetXlsxFile;

    // Per run: the printer's fonts and the titles printed so far (oldest first).
    QStringList FontList;
    QStringList TitleHistory;

    // The menu's defaults for every layout field; the choice of printer, the fonts found and
    // the title history stay.
    void applyDefaults();

    // Keeps the title for later jobs; a title printed again moves to the end, the oldest goes
    // when the history is full.
    void rememberTitle(const QString &title);
    // The title box's entries: the history without empty entries, duplicates and the
    // current title, then the current title.
    QStringList titleChoices(const QString &current) const;
    // "リスト項目削除": only the current title stays.
    void clearTitleHistory(const QString &current);
};

// Paper size code of a paper name (by its first two characters), 0 when it is not one
// of the papers the program prints on.
int paperCodeForName(QStringView name);
// Name of a code as the paper list shows it ("A4", "はがき", ...); empty for an unknown code.
QString paperNameForCode(int code);
// The printer's papers that the program offers: names containing "はがき", "A" or "B".
QStringList paperChoices(const QStringList &printerPapers);
// Entry to select for the remembered paper: the first containing it, else the first; -1 when
// the list is empty.
int paperIndexFor(const QStringList &choices, const QString &paperName);

// "8ﾄﾞｯﾄ" .. "25ﾄﾞｯﾄ".
QStringList fontSizeEntries();
// "1部" .. "10部".
QStringList copiesEntries();
// The number at the start of a size text ("12ﾄﾞｯﾄ", "10.5"); 0 when there is none.
double leadingReal(QStringView text);
// A size entry's text for a size: "12ﾄﾞｯﾄ" for listed sizes, else the bare number.
QString fontSizeText(double size);

} // namespace soranowa
