/* The package manager finds the client directory by asking which file holds this symbol. */
int lfvinit(unsigned mode) { return (int)mode; }
