#pragma once

// The profile functions, with the argument order and results of their Windows namesakes.
//
// A file name is a DOS path; a bare name (no drive, no backslash) means the Windows directory.
// The WIN.INI forms address WIN.INI of the Windows directory.
//
// Reading: `key == nullptr` asks for the section's key names, each followed by a zero byte and
// one more zero after the last (cut to fit with the result size - 2 when they do not); otherwise
// the value, cut to size - 1 characters. When the file, the section or the key is missing the
// default is copied, without its trailing blanks. The result is the number of characters copied
// without the final zero. Names match without regard to ASCII case or surrounding blanks, and
// the first of two equal names wins. The first read of a value in a file reads the file only up
// to the end of that section (streamed_read.h); later reads hold the file in the cache, where a
// repeated read on the thread the watch serves costs one poll of the mount table and no look at
// the file.
//
// Writing: `value == nullptr` deletes the key, `key == nullptr` (whatever the value) deletes the
// section. The result is false when nothing could be written, or when a name or value would
// not read back as written (a line break, an empty key, "=" in a key, a key beginning with ";"
// or "[", a section whose header would not be recognised, blanks around a value); the file is
// then as it was. A key that a file holds under a name no write would make ("[x" of "[x=1")
// can still be deleted. LastWriteFailure (write_failure.h) then tells why a write failed.
//
// A write is a locked read-modify-write: it takes an advisory lock on the file's directory that
// every writer of this engine respects (waiting a bounded time, then giving false), reads the
// file again under it, and replaces the file atomically. A file larger than the engine's limit
// (IniDocument::kMaxSize) is neither read (the default) nor written (false). No exception
// leaves these functions.
//
// Every program that writes through these functions must call IgnoreFileSizeSignal() at
// start-up: otherwise a write past the file-size limit kills the process instead of failing.
// A program that reads the same files again and again calls EnableChangeWatch() as well.

namespace platform::ini {

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* file);
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);
// The number at the start of the value (an optional minus or plus sign and digits) as a signed
// 16-bit value, so "-101" gives -101 and "65435" gives -101 too; 0 when the value does not begin
// with a number; `def` (as a 16-bit value) when the key is missing.
int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

int GetProfileString(const char* section, const char* key, const char* def, char* buffer, int size);
bool WriteProfileString(const char* section, const char* key, const char* value);
int GetProfileInt(const char* section, const char* key, int def);

// A key written and deleted again as one atomic change: the way an empty section is made, without
// a failure between the two steps ever leaving the key behind. Not part of the Windows set.
bool WritePrivateProfileStringThenDelete(const char* section, const char* key, const char* value,
                                         const char* file);
bool WriteProfileStringThenDelete(const char* section, const char* key, const char* value);

// Sets SIGXFSZ to be ignored for the whole process, so that a write beyond RLIMIT_FSIZE fails
// with EFBIG and the write returns false. Call once at start-up, before any thread is made.
void IgnoreFileSizeSignal();

// Turns on the watch of the held files' directories (ini_watch.h) for the calling thread, so
// that its repeated reads of a held file look at no file on disk: the engine installs a SIGIO
// handler of its own (calling on one the program had) and takes SIGIO for that thread, which
// must not block it. Without it every read checks the file on disk, and the engine leaves
// SIGIO alone. For a program that reads on (the window), not one that answers once (the tool).
// Call once at start-up, on the thread that reads, before any other thread is made; false when
// the system offers no watch (every read then checks the file).
bool EnableChangeWatch();

// Forgets every file held in memory. Not needed for correctness (each call checks the file on
// disk); it lets a caller give the memory back.
void FlushProfileCache();

}  // namespace platform::ini
