// The selection's normalisation of a value (NormaliserTexte's bytes) and its search for forms in
// the normalised bytes, behind one small interface.  The code exists plainly, which defines it,
// and for the vector instructions of x86-64 processors (AVX2; AVX-512 with VBMI2), chosen at run
// time from what the processor offers.
#pragma once

#include "consultation/Selection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::consultation::vectoriel {

// A search form made ready for the search.
struct Forme {
  std::string octets;
  // Two positions whose bytes are looked for first (the same one for a form of one byte).
  std::uint32_t i = 0, j = 0;
  bool blancEnTete = false; // the form begins with a blank, looked for too
  std::uint64_t huitI = 0, huitJ = 0; // the two bytes repeated eight times (portable search)
};

Forme Preparer(const std::string& forme);

// Raw bytes normalised at a time between two searches, so that a value found early is not read
// to its end.
constexpr std::size_t Morceau = 1024;
// Where a piece of a UTF-8 value may end at or after `fin` (at most three bytes later) so that no
// character is cut: the conversion of the pieces one after the other is then the conversion of
// the whole value.
std::size_t CoupureUtf8(std::string_view valeur, std::size_t fin);
// Room after the normalised value for the vector code's whole-block loads and stores.
constexpr std::size_t Marge = 128;

// Normalises n bytes onto `out` (which holds at least the leading blank), collapsing blanks with
// what is already there: `apresMot` is 1 when the last character written is not a blank.  Sets
// `sauts` when a line feed is met (the caller then uses NormaliserTexte).  Answers the new end.
using FonctionNormaliser = char* (*)(const char*, std::size_t, char*, std::uint64_t&, std::uint64_t&);
// Whether a form begins at a position in [debut, fin) of the normalised bytes buf[0, n); the last
// argument tells that every form begins with a blank.
using FonctionChercher = bool (*)(const char*, std::size_t, std::size_t, std::size_t, const std::vector<Forme>&, bool);

// The same for the bytes of a UTF-8 value (cut where CoupureUtf8 allows): the normalised bytes of
// its Windows-1252 form (FormeCp1252), without that form being made where the value's characters
// allow.
struct Code {
  FonctionNormaliser normaliser;
  FonctionChercher chercher;
  FonctionNormaliser normaliserUtf8;
};

// The code in service: the best one this processor runs, within the limit a test set.
Code CodeEnService();
// The best code this processor runs.
CodeVectoriel Materiel();
// Test hook: at most this code runs.
void Limiter(CodeVectoriel plafond);
// Whether the vector code can do NormaliserTexte's work: it is written for the shape of the set
// of kept characters (bytes sorted by their two halves into a few classes).  A change to that set
// that breaks the shape leaves only the plain code running, which a test reports.
bool TablesVectorielles();
// Whether the AVX-512 code normalises a UTF-8 value's sequences of two bytes as they stand (see
// Vectoriel.cpp); a change to the conversion or the kept set that breaks the rule leaves it
// making the Windows-1252 form first, which a test reports.
bool Utf8Direct();

} // namespace orv::consultation::vectoriel
