// Program entry of the desktop calculator. The window arrives with the ui library.
int main() { return 0; }
