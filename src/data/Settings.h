#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The school's settings (ケルノバ.ini beside the program) and their reading and writing.
namespace soranowa {

class ProfileFile;

inline constexpr int kMaxClasses = 12;
inline constexpr int kListSize = 20;
inline constexpr int kSpecialRooms = 40;

struct SystemSettings
{
    QString UserPass; // general-user password: a salted hash, or a legacy clear value
    QString SchoolName;
    QString Katei;
    QString Gakka;
    QString SchoolPostal;
    QString SchoolAddress;
    QString SchoolPhone;
    QString Principal;
    int Nendo = 0;   // 年度 at the start of titles; 0: the school year of today
    QString DataDir; // with a trailing "/"; the program folder when the key is empty
    int KyoukaCount = 0;
    std::array<int, 4> ClassCount{};  // [1..3] per grade, [0] their sum
    std::array<int, 7> PeriodCount{}; // [1..6] Monday..Saturday
    std::array<QString, kListSize + 1> ShokumeiList;
    std::array<QString, kListSize + 1> KyoukaList; // [0] is "教務部", never stored
    std::array<int32_t, kListSize + 1> KyoukaColor{};
    std::array<int32_t, 4> GradeColor{};
    std::array<QString, kListSize + 1> BunshouList;
    std::array<QString, 316> RoomName;                 // 1..40 special rooms, 101..315 class labels
    std::array<std::array<QString, 4>, 11> ClassEnrol; // [class 1..10][grade 1..3], as typed
    int KousaCode = 0;
    int TeacherCount = 0;
    std::array<QString, 11> KousaName;
};

// Name of the settings file, in the program folder.
QString settingsFileName();

// Fills the settings from progDir's settings file with the defaults and limits of each key.
// Integer keys that are missing keep the value already in memory. A file that exists but is
// empty, unreadable or too large gives false with a message; the settings then hold the
// defaults, except the general-user password, which is left empty so that nobody logs in
// with a published default.
bool IniRead(SystemSettings &s, const QString &progDir, QString *error = nullptr);
// The same from a settings file already read.
void IniRead(SystemSettings &s, const ProfileFile &profile, const QString &progDir);

// Writes every setting back, creating the file when missing. A clear general-user password
// is replaced by its hash first; a data folder that is the program folder is written as an
// empty "Drive", so that a copied program folder keeps its own data. False with a message
// when the file cannot be written (or read first); the file is then as it was.
bool IniWrite(SystemSettings &s, const QString &progDir, QString *error = nullptr);

// Fills RoomName(101..315) with the class labels "1-1", "1-10", "2-0", ...
void ClassCodeSet(SystemSettings &s);

// Display name of a room code (special room name or class label), empty when unknown.
QString roomLabel(const SystemSettings &s, int roomCode);

// Joins a folder and a file name; the folder may or may not end in a separator.
QString joinPath(const QString &folder, const QString &fileName);

// The folder with a trailing "/".
QString withTrailingSlash(const QString &folder);

} // namespace soranowa
