// Lets every library have at least one source while its folder is still empty.
