#pragma once
// ValueScan: the one reader of the scanf-style fields that descriptions and
// help pages write in their values ("%u %u %u %u %u %s %s", "%d.ini"...).
//
// Fields are taken from the text one call at a time, as the C library's
// formatted scanning takes them:
// - blank space (tab, line feed, vertical tab, form feed, carriage return,
//   space) before a number or a word is skipped;
// - "%u": an optional '+' or '-', then one or more decimal digits, the value
//   wrapping modulo 2^32; a '-' negates it modulo 2^32, so "-1" reads as
//   4294967295;
// - "%d": the same digits read as a signed 32-bit number (wrapping as well);
// - "%s": a word, the characters up to the next blank space or the end.
// The first field that fails (the text ends, or no digit stands where a number
// must) leaves its variable untouched, and so does every field after it: a
// description's missing or malformed fields keep their defaults.
//
// A word longer than its buffer is not cut: the field fails and Overflowed()
// tells, so that the caller can refuse the whole entry instead of letting a
// cut word stand for the one the author wrote.
#include <cstddef>
#include <cstdint>

class ValueScan {
public:
    // text: null reads as an empty text. It is not copied and must outlive the scan.
    explicit ValueScan(const char* text);

    bool Unsigned(uint32_t* value);
    bool Signed(int32_t* value);
    // A word into out (capacity in bytes, terminator included).
    bool Word(char* out, size_t capacity);
    // Literal text as a format writes it after a field (".ini" of "%d.ini"):
    // true when the text continues with it; a blank in it matches any run of
    // blank space. A literal that does not match also ends the scan.
    bool Literal(const char* text);

    // Fields read so far, as scanf would count them.
    int Count() const { return count; }
    // A field failed; every later call fails too.
    bool Failed() const { return failed; }
    // The field that failed was a word longer than its buffer.
    bool Overflowed() const { return overflowed; }
    // The text not read yet.
    const char* Rest() const { return cursor; }

private:
    bool Digits(uint32_t* value);
    void SkipBlanks();

    const char* cursor;
    int count = 0;
    bool failed = false;
    bool overflowed = false;
};

// True for the blank space that separates fields.
bool ValueScanIsBlank(char c);

// The scene a help page's return-scene name asks for, read with "%d.ini"
// ("10010.ini" gives 10010). False, *scene untouched, when the name starts with
// no number: such a name changes no scene.
bool SceneFromReturnName(const char* name, uint32_t* scene);
