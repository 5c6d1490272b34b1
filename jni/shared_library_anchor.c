/* Gives the shared library a source of its own; everything else comes from the game archive. */
int tumblefold_shared_library_anchor;
