#pragma once
// The player's progress in six small binary files in the writable directory, each the raw image
// of its variables (no header, little-endian): tvnInfo.dat (ex_cInfo), tvnruby.dat (rubies and
// hints), tvntime.dat (the two best times), tvngame.dat (star table), tvnuuid.dat (device
// identifier) and tvngameruby.dat (bonus table). Every read or write returns true on success.
//
// A file's path is set by its first read; a write before that writes nothing and returns false.
// A short file fills only the fields it holds whole, a longer one is read up to the record's
// size. Only regular files are read; one that exists but cannot be read (a directory, a FIFO, a
// permission or I/O error) is renamed to NAME.unreadable with one log line and counts as
// missing, so the defaults written next never replace it. A write hands a copy of the record to
// the engine's background writer and returns; the writer replaces the whole file crash-safely
// (temporary file, flush, rename), in the order of the writes, so a crash leaves either the old or
// the new file, never a mix. Reads see the bytes of a write still queued. A failed write (a full
// disk) leaves the old file and one log line.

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

// Replaces the file at `path` with the `len` bytes of `data` (an empty file for len <= 0) through
// the background writer; true once the bytes are taken (false at once for no data or a missing
// folder). On failure the old file, if any, is left whole.
bool file_write(const char* path, const char* data, int len);
// True when the file can be opened for reading.
bool file_exist(const char* path);

// The star table of a first start: tab 0 and the first picture of tab 1 open, the rest locked,
// photo slots 1 and 2 open and empty, slots 3..50 locked.
void fillInitialStarTable(signed char* table);

// True when ex_szUuid holds an identifier of the stored layout: 36 upper-case hexadecimal digits
// and hyphens at 8, 13, 18 and 23.
bool isUuidWellFormed();

// The load step of the launch: temporaries of interrupted writes removed, today's attendance and
// the launch count in the info file, then every other save file read, or created with its
// defaults when it cannot be read. Today's date comes from the engine's clock.
void loadSaveFiles();
