/**
 * The tables behind the key makers of lxcmp.h. Their names are plain words, so no other header includes this one, and
 * the library does not reach them by these names: a host that has symbols of the same names changes nothing.
 */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- Thai ---- */

/** What a byte does in a Thai key. */
enum {
  LXSF_THAI_PLAIN = 0,
  LXSF_THAI_VOWEL_SIGN = 1,    /**< above or below its consonant, whose slot stays the current one */
  LXSF_THAI_LEADING_VOWEL = 2, /**< written before its consonant, sorted after it */
  LXSF_THAI_TONE_MARK = 3,     /**< goes into the current slot */
  LXSF_THAI_ABBREVIATION = 5   /**< sorts between ASCII and the Thai letters */
};

/** The class of each byte of TIS-620. */
extern const u8 tlevel[256];

/** The TIS-620 byte of each EBCDIC Thai byte. */
extern const u8 ascii_ebcdic[256];

/* ---- Canadian French ---- */

typedef struct lxsfweights {
  u8 primary; /**< 0: the character has only its special weight */
  u8 secondary;
  u8 tertiary;
  u8 special;
} lxsfweights;

/** The weights of each byte of ISO-8859-1. */
extern const lxsfweights table[256];

/* ---- Kana. A sound is a place in the syllabary: five to a row, by their vowels. ---- */

/** By ASCII code from '0' to 'z': the place among the digits and letters, and 1 for a capital. */
extern const u8 alpha_tbl[75];
extern const u8 case_tbl[75];

/** The sounds of the half-width katakana, by their last EUC-JP byte from 0xA6. */
extern const u8 hg_tbl[56];

/** Of the hiragana and katakana, by their last byte from 0xA1: the sound, the voicing (0 to 2), and 0 for a small one.
 */
extern const u8 zg_tbl[86];
extern const u8 d_tbl[86];
extern const u8 s_tbl[86];

VORNIK_API_END
