// The design window's link to the clip-art browser: the browser answers the
// clip-art fetcher's look-ups by catalogue id (reading the catalogue on
// disk when the browser was never shown).
#pragma once

namespace KTDEClipArtBrowser {

// Makes the browser the catalogue of clip-art fetches (once per process).
void install();

} // namespace KTDEClipArtBrowser
