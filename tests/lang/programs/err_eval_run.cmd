eval
bind main = do { print(6 * 7) 1(2) }
