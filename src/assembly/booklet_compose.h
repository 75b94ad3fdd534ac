#pragma once
// Composing a booklet once, from the set-up answers and the tallies: its
// questions part by part (true/false, multiple choice, fill-in, short answer),
// each part's questions in the bank's order or, shuffled, in an order drawn
// from `random`, each with its key and its points. Every file and page of the
// booklet is then written from the one value this returns.
#include <cstdint>

#include "assembly/booklet_setup.h"
#include "assembly/tallies.h"
#include "booklet/booklet.h"
#include "platform/base/clock.h"
#include "platform/paper/paper_size.h"

namespace kwz {

// "A4" or "Letter" for a paper, and back (any other name is A4).
const char* PaperName(PaperSize paper);
PaperSize PaperNamed(const std::string& name);

// How a booklet's order is drawn: each part's questions, and the choices of
// each multiple-choice question (ShuffledChoices), from `random`, which was
// given `seed` (kept in the booklet; 0 when nothing is drawn).
struct BookletDraw {
  bool questions = false;
  bool choices = false;
  RandomFractions& random;
  std::uint64_t seed = 0;
};

// The booklet of `setup` from the chosen records of `tallies`.
Booklet ComposeBooklet(const BookletSetup& setup, const Tallies& tallies, const BookletDraw& draw, PaperSize paper);

}  // namespace kwz
