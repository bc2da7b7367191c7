// Linked with the whole of one floor of the core and the floors below it, and
// nothing above: a call from the floor to a higher one leaves a symbol
// undefined, so the build fails.
int main() { return 0; }
