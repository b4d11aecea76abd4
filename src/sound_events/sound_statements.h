// BEEP, SOUND, PLAY and PLAY(n), and the music state they share.
#pragma once

namespace okb {

struct Interp;

void StatementBeep(Interp& in);   // C5 BEEP
void StatementSound(Interp& in);  // C4 SOUND freq, duration
// FE 93 PLAY string, or PLAY ON / OFF / STOP (the PLAY event trap).
void StatementPlay(Interp& in);
// FE 93 PLAY(n): the notes still waiting in the background queue; 0 in foreground mode.
void FunctionPlay(Interp& in);

// NEW: octave, tempo, lengths, articulation and foreground mode back to their defaults, the
// queue emptied and the speaker silenced.
void ResetMusicState(Interp& in);

}  // namespace okb
