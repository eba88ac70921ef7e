// The window front-end.
