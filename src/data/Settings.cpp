/*
 * Reads and writes the school settings file, a sectioned key=value profile in the program folder.
 * IniRead loads it with ProfileFile and hands it to the profile overload, which reads every key
 * through a Reader that cuts each value to the reader's byte limit, cleans text and parses leading
 * digits, then applies defaults and ranges. IniWrite loads the existing file, overwrites every key
 * it knows with the values in memory, hashes a clear password, and saves it. The save is bracketed
 * by lifting and then removing write permission.
 */
#include "data/Settings.h"

#include "data/Passwords.h"
#include "data/ProfileFile.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kMainSection = u"ケルノバ"_s;
const QString kExamSection = u"考査監督"_s;
// A value whose Shift-JIS encoding is longer than this is cut to whole characters that fit, so the
// program reads what the file's reader would.
constexpr int kReadLimit = 127; // the reader's buffer, in bytes of the file

const QStringList kDefaultJobs = {u"校長"_s, u"教頭"_s,     u"事務長"_s,   u"教諭"_s, u"養護"_s,
                                  u"助手"_s, u"臨時講師"_s, u"時間講師"_s, u"事務"_s, u"校務員"_s};
const QStringList kDefaultSubjects = {u"国語"_s, u"地歴"_s, u"公民"_s, u"数学"_s, u"理科"_s,
                                      u"保体"_s, u"芸術"_s, u"英語"_s, u"家庭"_s};
const QStringList kDefaultDuties = {u"１年"_s, u"２年"_s,     u"３年"_s,     u"総務"_s,
                                    u"教務"_s, u"生徒指導"_s, u"進路指導"_s, u"保健"_s,
                                    u"図書"_s, u"管理"_s,     u"情報処理"_s};
const QStringList kDefaultExams = {u"１学期中間考査"_s, u"１学期期末考査"_s, u"２学期中間考査"_s,
                                   u"２学期期末考査"_s, u"学年末考査"_s,     u"第１回課題考査"_s,
                                   u"第２回課題考査"_s, u"第３回課題考査"_s, u"その他の考査１"_s,
                                   u"その他の考査２"_s};
const QStringList kDefaultRooms = {u"音楽"_s, u"美術"_s, u"書道"_s};
const QStringList kWeekdayKeys = {u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s};

QString numberedKey(const QString &base, int n)
{
    // numberedKey("職名", 3) gives "職名 3".
    return base + u' ' + QString::number(n);
}

QString gradeKey(int grade)
{
    // gradeKey(2) gives "2年", and numberedKey(gradeKey(2), 5) gives the enrolment key "2年 5".
    return QString::number(grade) + u"年"_s;
}

// Numbers are written with a leading blank when not negative, as the settings file has always
// held them ("教科数= 20").
QString numberValue(qint64 v)
{
    // 20 is written as " 20", and -1 as "-1".
    return v < 0 ? QString::number(v) : u" "_s + QString::number(v);
}

QString listDefault(const QStringList &list, int n)
{
    // n is 1-based; past the list, for example 職名 11 of ten jobs, the default is a null string.
    return n >= 1 && n <= list.size() ? list[n - 1] : QString();
}

class Reader
{
public:
    explicit Reader(const ProfileFile &profile) : m_profile(profile) {}

    // The raw value cut to the reader's buffer, or a null string when the key is absent.
    QString raw(const QString &section, const QString &key) const
    {
        // A null result lets number() keep the value in memory and text() use its fallback.
        if (!m_profile.contains(section, key))
            return {};
        const QString value = m_profile.value(section, key);
        const QByteArray bytes = sjis::encode(value);
        if (bytes.size() <= kReadLimit)
            return value;
        // Seventy double-byte characters (140 bytes) keep 63 characters (126 bytes); encodeField
        // pads the field to 127 with one blank, which trimmed() removes.
        return sjis::decode(sjis::encodeField(value, kReadLimit)).trimmed();
    }

    QString text(const QString &section, const QString &key, const QString &fallback) const
    {
        // When the cleaned value is empty, the fallback is used.
        const QString v = CleanStr(raw(section, key));
        return v.isEmpty() ? fallback : v;
    }

    // Integer keys: a missing or empty value keeps what is in memory.
    int number(const QString &section, const QString &key, int inMemory) const
    {
        const QString v = raw(section, key).trimmed();
        if (v.isEmpty())
            return inMemory;
        // A value that is present but has no leading digits reads as 0, not as the value in
        // memory; "12組" reads as 12.
        return leadingDigits(v);
    }

private:
    static int leadingDigits(const QString &v)
    {
        // A number is the value's leading decimal digits (with an optional sign).
        qsizetype i = 0;
        bool negative = false;
        if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
            negative = v[i++] == u'-';
        qint64 n = 0;
        for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
            n = n * 10 + (v[i].unicode() - u'0');
            // A magnitude above 2147483647 makes the whole value 0, whatever its sign.
            if (n > 0x7FFFFFFF)
                return 0;
        }
        return static_cast<int>(negative ? -n : n);
    }

    // Held by reference: a Reader must not outlive the profile it reads.
    const ProfileFile &m_profile;
};

} // namespace

QString settingsFileName()
{
    return u"ケルノバ.ini"_s;
}

QString withTrailingSlash(const QString &folder)
{
    // An empty folder stays empty, so joinPath("", name) is the bare file name.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

QString joinPath(const QString &folder, const QString &fileName)
{
    return withTrailingSlash(folder) + fileName;
}

bool IniRead(SystemSettings &s, const QString &progDir, QString *error)
{
    ProfileFile profile;
    const bool ok = ProfileFile::load(joinPath(progDir, settingsFileName()), &profile, error);
    // Applied even when loading failed, so the settings still get their defaults and limits.
    IniRead(s, profile, progDir);
    if (!ok)
        s.UserPass.clear();
    return ok;
}

void IniRead(SystemSettings &s, const ProfileFile &profile, const QString &progDir)
{
    const Reader r(profile);
    const QString &M = kMainSection;

    s.UserPass = r.text(M, u"password"_s, u"507"_s);
    s.SchoolName = r.text(M, u"学校名"_s, u"県立そらのわ高等学校"_s);
    s.Katei = r.text(M, u"課程"_s, u"全日制"_s);
    s.Gakka = r.text(M, u"学科"_s, u"普通科"_s);
    s.SchoolPostal = r.text(M, u"〒"_s, u"000-0000"_s);
    s.SchoolAddress = r.text(M, u"所在地"_s, u"そらのわ市中央一丁目１番１号"_s);
    s.SchoolPhone = r.text(M, u"電話番号"_s, u"000-000-0000"_s);
    s.Principal = r.text(M, u"学校長"_s, QString());
    s.Nendo = r.number(M, u"年度"_s, 0);
    // A year outside 1900..9999 becomes 0, which the header reads as today's school year.
    if (s.Nendo < 1900 || s.Nendo > 9999)
        s.Nendo = 0;

    s.ClassCount[0] = 0;
    for (int g = 1; g <= 3; ++g) {
        int v = r.number(M, gradeKey(g), s.ClassCount[g]);
        // A missing key with 0 in memory also ends here, so each grade has 1..kMaxClasses classes
        // and [0] is their sum.
        if (v < 1 || v > kMaxClasses)
            v = 10;
        s.ClassCount[g] = v;
        s.ClassCount[0] += v;
    }
    for (int d = 1; d <= 6; ++d) {
        int v = r.number(M, kWeekdayKeys[d - 1], s.PeriodCount[d]);
        // Only Monday to Friday are checked; Saturday keeps any value, 0 included.
        if (d <= 5 && (v < 1 || v > 8))
            v = 6;
        s.PeriodCount[d] = v;
    }
    const QString drive = r.text(M, u"Drive"_s, QString());
    s.DataDir = withTrailingSlash(drive.isEmpty() ? progDir : drive);

    for (int n = 1; n <= kListSize; ++n)
        s.ShokumeiList[n] = r.text(M, numberedKey(u"職名"_s, n), listDefault(kDefaultJobs, n));
    for (int n = 1; n <= kListSize; ++n) {
        s.KyoukaList[n] = r.text(M, numberedKey(u"教科"_s, n), listDefault(kDefaultSubjects, n));
        s.KyoukaColor[n] = r.number(M, numberedKey(u"教科色"_s, n), s.KyoukaColor[n]);
    }
    // Index 0 is unused; a stored colour of 0 is taken as unset and replaced.
    const std::array<int32_t, 4> gradeColorDefaults{0, 0x808000, 0x0000C0, 0x00FF00};
    for (int g = 1; g <= 3; ++g) {
        s.GradeColor[g] = r.number(M, numberedKey(u"学年色"_s, g), s.GradeColor[g]);
        if (s.GradeColor[g] == 0)
            s.GradeColor[g] = gradeColorDefaults[g];
    }
    for (int n = 1; n <= kListSize; ++n)
        s.BunshouList[n] = r.text(M, numberedKey(u"分掌"_s, n), listDefault(kDefaultDuties, n));
    s.KyoukaCount = r.number(M, u"教科数"_s, s.KyoukaCount);
    // An out-of-range count becomes the full list of 20.
    if (s.KyoukaCount < 1 || s.KyoukaCount > kListSize)
        s.KyoukaCount = kListSize;
    for (int g = 1; g <= 3; ++g) {
        for (int n = 1; n <= 10; ++n)
            s.ClassEnrol[n][g] = r.raw(M, numberedKey(gradeKey(g), n)).trimmed();
    }

    const QString &K = kExamSection;
    s.KousaCode = r.number(K, u"考査コード"_s, s.KousaCode);
    if (s.KousaCode < 0 || s.KousaCode > 9)
        s.KousaCode = 0;
    s.TeacherCount = r.number(K, u"教師数"_s, s.TeacherCount);
    if (s.TeacherCount < 1 || s.TeacherCount > 100)
        s.TeacherCount = 70;
    for (int n = 1; n <= 10; ++n)
        s.KousaName[n] = r.text(K, numberedKey(u"考査名"_s, n), listDefault(kDefaultExams, n));

    // This clears the class labels at 101..315 as well; ClassCodeSet puts them back.
    s.RoomName.fill(QString());
    for (int n = 1; n <= kSpecialRooms; ++n)
        s.RoomName[n] = r.text(M, numberedKey(u"教室"_s, n), listDefault(kDefaultRooms, n));
}

bool IniWrite(SystemSettings &s, const QString &progDir, QString *error)
{
    const QString path = joinPath(progDir, settingsFileName());
    // The file is kept read-only between writes; lift that first.
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);

    // s.UserPass is changed in memory even when the write below fails.
    if (!isPasswordHash(s.UserPass))
        s.UserPass = hashPassword(s.UserPass);

    // The file is rewritten from what it holds: one that cannot be read is not replaced.
    ProfileFile profile;
    // Loading first keeps keys and sections this code does not know about.
    if (!ProfileFile::load(path, &profile, error))
        return false;
    const QString &M = kMainSection;
    profile.setValue(M, u"password"_s, s.UserPass);
    profile.setValue(M, u"学校名"_s, s.SchoolName);
    profile.setValue(M, u"課程"_s, s.Katei);
    profile.setValue(M, u"学科"_s, s.Gakka);
    profile.setValue(M, u"〒"_s, s.SchoolPostal);
    profile.setValue(M, u"所在地"_s, s.SchoolAddress);
    profile.setValue(M, u"電話番号"_s, s.SchoolPhone);
    profile.setValue(M, u"学校長"_s, s.Principal);
    const QString canonicalData = QFileInfo(s.DataDir).canonicalFilePath();
    // The text comparison catches the same folder written with or without a trailing separator.
    // The canonical comparison catches other spellings of an existing folder; canonicalFilePath is
    // empty for a missing one.
    const bool inProgramFolder =
        QDir::cleanPath(s.DataDir) == QDir::cleanPath(progDir) ||
        (!canonicalData.isEmpty() && canonicalData == QFileInfo(progDir).canonicalFilePath());
    profile.setValue(M, u"Drive"_s, inProgramFolder ? QString() : s.DataDir);
    profile.setValue(M, u"教科数"_s, numberValue(s.KyoukaCount));
    for (int g = 1; g <= 3; ++g)
        profile.setValue(M, gradeKey(g), numberValue(s.ClassCount[g]));
    for (int d = 1; d <= 6; ++d)
        profile.setValue(M, kWeekdayKeys[d - 1], numberValue(s.PeriodCount[d]));
    for (int n = 1; n <= kListSize; ++n)
        profile.setValue(M, numberedKey(u"職名"_s, n), s.ShokumeiList[n]);
    for (int n = 1; n <= kListSize; ++n)
        profile.setValue(M, numberedKey(u"教科"_s, n), s.KyoukaList[n]);
    for (int n = 1; n <= kListSize; ++n)
        profile.setValue(M, numberedKey(u"教科色"_s, n), numberValue(s.KyoukaColor[n]));
    for (int g = 1; g <= 3; ++g)
        profile.setValue(M, numberedKey(u"学年色"_s, g), numberValue(s.GradeColor[g]));
    for (int n = 1; n <= kListSize; ++n)
        profile.setValue(M, numberedKey(u"分掌"_s, n), s.BunshouList[n]);
    for (int n = 1; n <= kSpecialRooms; ++n)
        profile.setValue(M, numberedKey(u"教室"_s, n), s.RoomName[n]);
    for (int g = 1; g <= 3; ++g) {
        for (int n = 1; n <= 10; ++n)
            profile.setValue(M, numberedKey(gradeKey(g), n), s.ClassEnrol[n][g]);
    }
    // Newer than the other keys: after them, so the file keeps the order it always had.
    profile.setValue(M, u"年度"_s, numberValue(s.Nendo));
    const QString &K = kExamSection;
    profile.setValue(K, u"考査コード"_s, numberValue(s.KousaCode));
    profile.setValue(K, u"教師数"_s, numberValue(s.TeacherCount));
    for (int n = 1; n <= 10; ++n)
        profile.setValue(K, numberedKey(u"考査名"_s, n), s.KousaName[n]);

    // Permissions are removed whether or not the save succeeded.
    const bool ok = profile.save(path, error);
    // Kept read-only so that nothing but the program changes it by accident.
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteGroup |
                                                             QFile::WriteOther | QFile::WriteUser));
    return ok;
}

void ClassCodeSet(SystemSettings &s)
{
    // Every index from 101 to 315 gets "grade-class" from its hundreds and remainder, so 110 gives
    // "1-10", 200 gives "2-0" and 199 gives "1-99".
    for (int i = 101; i <= 315; ++i)
        s.RoomName[i] = QString::number(i / 100) + u'-' + QString::number(i % 100);
}

QString roomLabel(const SystemSettings &s, int roomCode)
{
    // Code 0 and codes past the array, 316 and up, give an empty label; so does a code in range
    // that has no name.
    if (roomCode >= 1 && roomCode < static_cast<int>(s.RoomName.size()))
        return s.RoomName[roomCode];
    return {};
}

} // namespace soranowa
