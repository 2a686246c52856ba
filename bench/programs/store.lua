local st = {}
st.total = 0
for i = 0, 199999 do local k = 'k' .. (i % 100)
  st[k] = i; st.total = st.total + st[k] end
print(string.format('%d', st.total))
