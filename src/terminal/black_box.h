// The Black Box (Ctrl-B): records the raw received stream, escape
// sequences included, into OVRECORD.OVT while the game is connected, and
// plays a recording back through the terminal while it is not, so that a
// visit can be watched again with all its colours.
#pragma once

#include <string_view>

#include "terminal/display.h"
#include "terminal/terminal_state.h"

namespace orv::terminal {

inline constexpr std::string_view kRecordingFile = "OVRECORD.OVT";
inline constexpr std::string_view kRecordingNotFound = "OVRECORD.OVT Not Found!";
inline constexpr std::string_view kRecordingCutOff = "OVRECORD.OVT was cut off: its last record is incomplete.";
inline constexpr std::string_view kRecordingUnreadable = "Unable to read OVRECORD.OVT";
inline constexpr std::string_view kRecordingNotCreated = "Unable to create OVRECORD.OVT";
inline constexpr std::string_view kRecordingIncomplete = "OVRECORD.OVT could not be written in full.";

// Ctrl-B. An active Black Box stops. Otherwise, with a carrier, recording
// starts into a fresh OVRECORD.OVT; without one, the recording is played
// back (a missing or empty one is refused with a message, an empty one
// deleted). Button 14 shows pressed in the split layout while it is active.
void toggle_black_box(DisplayParts& d);
// Stops recording or playback: the file is closed (a recording finished,
// see Recorder::finish), a running capture's mode reset, button 14 released.
void stop_black_box(DisplayParts& d);

// Every byte received from the game goes through here exactly once, in
// order, before the terminal takes it: the main loop, the capture dialogue
// and the macro runner call it with what they read. Records the bytes
// while recording; does nothing otherwise.
void record_received(BlackBox& box, std::string_view bytes);

// One pass's playback step: the next record of the recording to the
// terminal (through process_received, as played-back pieces go), so that
// the terminal takes the received stream again byte for byte. The piece
// that reaches the end of the recording stops the playback first and is
// still shown; a recording cut off part-way through a record then says so.
// Returns false when nothing is played back.
bool play_back_step(DisplayParts& d);

}  // namespace orv::terminal
