eval
bind main = do { print("eval sees ", get_args()) st_set("k", 1) }
