// Keeps the app library non-empty while it has no sources of its own.
