run nothing/
