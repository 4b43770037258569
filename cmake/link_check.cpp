// Entry point of the link checks of vex_link_check: the library's objects are linked whole, nothing is run.
int main() { return 0; }
