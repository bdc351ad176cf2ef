#pragma once
// The player's progress in six small binary files in the writable directory, each the raw image
// of its variables (no header, little-endian): tvnInfo.dat (ex_cInfo), tvnruby.dat (rubies and
// hints), tvntime.dat (the two best times), tvngame.dat (star table), tvnuuid.dat (device
// identifier) and tvngameruby.dat (bonus table). Every read or write returns true on success.
//
// A file's path is set by its first read; a write before that writes nothing and returns false.
// A short file fills only the fields it holds whole, a longer one is read up to the record's
// size. Writes replace the whole file crash-safely (temporary file, flush, rename), so a crash
// leaves either the old or the new file, never a mix.

#include <string>

// Takes the engine's writable directory (with its trailing '/') into g_strWritePath.
void setWritePath();
// g_strWritePath as a zero-terminated text.
const char* getWritePath();

bool infoRead();
bool infoWrite();
bool rubyhintRead();
// Writes rubies and hints and raises ex_bChanged so the next report to the host carries them.
bool rubyhintWrite();
// Writes rubies and hints without raising ex_bChanged (values that came from the host itself).
bool rubyhintWrite_2();
bool cleartimeRead();
bool cleartimeWrite();
bool starinfoRead();
// Writes the star table and raises ex_bChanged.
bool starinfoWrite();
// Clears ex_szUuid first, so a short or empty file leaves zero bytes.
bool uuidInforead();
// Creates a new device identifier into ex_szUuid and writes it.
bool uuidInfoWrite();
bool gamerubyinfoRead();
bool gamerubyinfoWrite();

// Replaces the file at `path` with the `len` bytes of `data` (an empty file for len <= 0); true
// when all bytes are in place. On failure the old file, if any, is left whole.
bool file_write(const char* path, const char* data, int len);
// True when the file can be opened for reading.
bool file_exist(const char* path);

// True when ex_szUuid holds an identifier of the stored layout: 36 upper-case hexadecimal digits
// and hyphens at 8, 13, 18 and 23.
bool isUuidWellFormed();

// The load step of the launch: today's attendance and the launch count in the info file, then
// every other save file read, or created with its defaults when it cannot be read. Today's date
// comes from the engine's clock.
void loadSaveFiles();
