/*
 * Turns received bytes into records in a file while recording, and turns those records back into
 * the same bytes for the terminal during playback. The bytes between line feeds form one record
 * closed by CR LF, and a line feed is a record of its own, so the reader can strip the closing
 * pair without losing data. Ctrl-B picks the direction from the carrier and sets the mode in the
 * shared BlackBox, which the recording and playback steps test on every call.
 */
#include "terminal/black_box.h"

#include <utility>

#include "screen/toolkit.h"

namespace orv::terminal {

namespace {

constexpr int kBlackBoxButton = 14;
// A capture's button, released when the Black Box stops during one.
constexpr int kCaptureButton = 12;
constexpr std::string_view kRecordEnd = "\r\n";
// A received "AB" and line feed are stored as "AB\r\n" and then this; the reader returns "AB",
// then "\n".
constexpr std::string_view kLineFeedRecord = "\n\r\n";

bool split_layout(const screen::Ui& ui) { return ui.panel_shown && ui.panel_shown(); }

}  // namespace

// --- recording ----------------------------------------------------------------

void Recorder::record_char(char ch) {
  if (!file_) return;
  if (ch != '\n') {
    held_ += ch;
    in_record_ = true;
    // Flushing leaves in_record_ set, so a line feed arriving while held_ is empty still closes
    // the record.
    if (held_.size() >= kHeldLimit) {
      file_->write(held_);
      held_.clear();
    }
    return;
  }
  if (in_record_) {
    held_ += kRecordEnd;
    file_->write(held_);
    held_.clear();
    in_record_ = false;
  }
  file_->write(kLineFeedRecord);
}

bool Recorder::finish() {
  // A repeated call returns the first call's result.
  if (!file_) return written_ok_;
  if (in_record_) {
    held_ += kRecordEnd;
    file_->write(held_);
  }
  held_.clear();
  in_record_ = false;
  written_ok_ = file_->commit();
  file_.reset();
  return written_ok_;
}

void record_received(BlackBox& box, std::string_view bytes) {
  // Bytes arriving during a pause are skipped, not queued, and an open record continues
  // afterwards: "ab", paused "cd", then "e" is stored as "abe".
  if (box.mode != BlackBoxMode::kRecording || !box.recording || box.paused) return;
  for (const char c : bytes) box.recording->record_char(c);
}

// --- playback ------------------------------------------------------------------

PlaybackReader::PlaybackReader(std::unique_ptr<platform::InFile> file)
    : source_([f = std::shared_ptr<platform::InFile>(std::move(file))](char* into, std::size_t max) {
        // The shared_ptr keeps the lambda copyable; a null file reads as an empty recording.
        return f ? f->read(into, max) : std::size_t{0};
      }) {}

bool PlaybackReader::more() {
  if (pos_ < block_.size()) return true;
  if (ended_) return false;
  block_.resize(kBlockSize);
  const std::size_t n = source_(block_.data(), block_.size());
  block_.resize(n);
  pos_ = 0;
  if (n == 0) ended_ = true;
  return n > 0;
}

char PlaybackReader::take() {
  second_last_ = last_;
  last_ = block_[pos_++];
  return last_;
}

PlaybackReader::Piece PlaybackReader::next_playback_piece() {
  Piece piece;
  piece.continued = std::exchange(continuing_, false);
  while (more()) {
    // One step adds at most two bytes (a held carriage return and the byte
    // after it): stop before that could pass the limit.
    if (piece.text.size() + 1 >= kPieceLimit) {
      continuing_ = true;
      return piece;
    }
    const char c = take();
    // A carriage return is held until the next byte shows whether it ends the record. In
    // "AB\r\r\n" the second return releases the first into the text and is held itself, giving
    // "AB\r".
    if (held_return_) {
      held_return_ = false;
      if (c == '\n') {
        // Looking ahead marks the final record itself as last, so no empty piece follows it.
        piece.last = !more();
        return piece;
      }
      piece.text += '\r';
    }
    if (c == '\r') {
      held_return_ = true;
    } else {
      piece.text += c;
    }
  }
  // A recording cut off part-way through a record: what there is of it.
  if (held_return_) piece.text += '\r';
  held_return_ = false;
  piece.last = true;
  return piece;
}

// --- the key and the main loop's step -----------------------------------------------

void stop_black_box(DisplayParts& d) {
  BlackBox& box = d.black_box;
  screen::Ui& ui = d.status.ui;
  const bool written = !box.recording || box.recording->finish();
  box.recording.reset();
  box.playback.reset();
  box.mode = BlackBoxMode::kOff;
  if (d.capture.active()) {
    if (split_layout(ui)) screen::press_button(ui, kCaptureButton, 15, 8);
    d.capture.mode = CaptureMode::kNormal;
    screen::clear_message_line(ui);
  }
  if (split_layout(ui)) screen::press_button(ui, kBlackBoxButton, 15, 8);
  // Shown last, because ending a capture clears the message line.
  if (!written) screen::show_message(ui, kRecordingIncomplete, true);
}

void toggle_black_box(DisplayParts& d) {
  BlackBox& box = d.black_box;
  screen::Ui& ui = d.status.ui;
  if (box.active()) {
    stop_black_box(d);
    return;
  }
  // Pressed before the file is tried, so every refusal below has to release it.
  if (split_layout(ui)) screen::press_button(ui, kBlackBoxButton, 8, 15);
  platform::Dos& dos = ui.plat.dos();
  // A refusal: the message, and the button back up.
  auto refuse = [&](std::string_view message) {
    screen::show_message(ui, message, true);
    if (split_layout(ui)) screen::press_button(ui, kBlackBoxButton, 15, 8);
  };
  if (!ui.plat.link().carrier_lost()) {
    std::unique_ptr<platform::OutFile> file = dos.create(kRecordingFile);
    if (!file) return refuse(kRecordingNotCreated);
    box.recording = std::make_unique<Recorder>(std::move(file));
    box.mode = BlackBoxMode::kRecording;
    return;
  }
  const std::int64_t size = dos.file_size(kRecordingFile);
  if (size < 0 || !dos.exists(kRecordingFile)) return refuse(kRecordingNotFound);
  if (size == 0) {
    screen::show_message(ui, kRecordingNotFound, true);
    stop_black_box(d);
    dos.remove(kRecordingFile);
    return;
  }
  std::unique_ptr<platform::InFile> file = dos.open_read(kRecordingFile);
  if (!file) return refuse(kRecordingUnreadable);
  box.playback = std::make_unique<PlaybackReader>(std::move(file));
  box.mode = BlackBoxMode::kPlayback;
}

bool play_back_step(DisplayParts& d) {
  BlackBox& box = d.black_box;
  if (box.mode != BlackBoxMode::kPlayback || !box.playback) return false;
  const PlaybackReader::Piece piece = box.playback->next_playback_piece();
  // Read before stopping, which destroys the reader.
  const bool cut_off = piece.last && box.playback->cut_off();
  if (piece.last) stop_black_box(d);
  // A continuation starts mid-record, so it bypasses process_received, which would cut "ab\n\rcd"
  // to "\rcd".
  if (piece.continued) {
    process_received_bytes(d, piece.text);
  } else {
    process_received(d, piece.text);
  }
  if (!piece.last) return true;
  // The live stream that may follow does not belong to a sequence the
  // recording left half received.
  d.term.collecting = false;
  d.term.collected.clear();
  if (cut_off) screen::show_message(d.status.ui, kRecordingCutOff, true);
  return true;
}

}  // namespace orv::terminal
