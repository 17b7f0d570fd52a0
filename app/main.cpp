// Sandy Lobbo: program entry. The window and the game arrive in later steps.
int main() { return 0; }
